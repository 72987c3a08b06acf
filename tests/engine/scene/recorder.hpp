/*
 * Supplies a component that turns hook calls into text lines, so that a test can check their order
 * by comparing one vector.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

// A component that writes every hook it receives into a shared journal as "name:Hook".
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (record_updates) Note("Update");
  }
  void LateUpdate() override {
    if (record_updates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Off by default, so that the journal does not grow with the number of frames stepped.
  bool record_updates = false;

 private:
  void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
  // Held by reference, so the journal must outlive the component, whose OnDisable and OnDestroy
  // still write to it on destruction.
  std::vector<std::string>& journal_;
  std::string tag_;
};
