#pragma once
#include <string>

namespace engine {

class RecordReader;

// Base of typed asset records: the JSON files of the content folder whose "type" member
// names a class registered with ResourceStore::RegisterRecordType.
class Record {
 public:
  virtual ~Record() = default;

  // Reads the record's fields from its file, once, right after the store made the record.
  // Fields that are missing keep their default; the reader warns about wrong types. When
  // records refer to each other in a cycle, the reference that closes the cycle is the
  // record still being read (same object, fields not all set yet).
  virtual void Read(RecordReader& reader) { (void)reader; }

  // The asset name: the file name without extension ("Ice cream").
  const std::string& name() const { return name_; }
  // Path in the content folder without extension ("_ItemsSO/Food/Ice cream").
  const std::string& path() const { return path_; }
  // The JSON "type" the record was made from.
  const std::string& type() const { return type_; }

  // Lets go of the records this one refers to. The store calls it when it forgets its assets
  // (Clear, or its own end) on records of a cycle that nothing but the cycle holds any more,
  // which would otherwise keep each other alive for good. A record type whose references can
  // close a cycle resets them here; the default keeps everything.
  virtual void ReleaseReferences() {}

 private:
  friend class ResourceStore;
  std::string name_, path_, type_;
};

}  // namespace engine
