/*
 * Turns asset paths into shared, cached objects read from the content folder. A lookup normalises
 * its path, tries the cache for its kind and, on a miss, goes to the disk; records and picture
 * metadata get their JSON through Document, which has a cache of its own. Reading a record can
 * call back into the store for the records it refers to, so reading_, reading_stack_ and lookups_
 * follow that nesting while it lasts. Cycles met on the way are remembered in in_cycles_, and
 * Clear uses them to free records that only hold each other. Record types must be registered
 * before records of that type can be made.
 */
#include "engine/store/resource_store.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/store/asset_path.hpp"
#include "engine/store/audio_header.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/store/record_reader.hpp"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::string_view kRecordExtension = ".json";

// The error_code overload does not throw on a file system error; such an error counts as no file.
bool IsFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// Gives the whole file or nothing: the read must deliver exactly the size asked for beforehand, so
// a file that shrinks in between gives nullopt, not a half-filled buffer. An empty file is a
// success.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  // Checked before `size` is used: a failed file_size returns the largest possible value.
  if (ec || !in) return std::nullopt;
  std::string data(static_cast<size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  if (static_cast<size_t>(in.gcount()) != data.size()) return std::nullopt;
  return data;
}

// Gives "a/b.json" and "a/b" the same key in records_.
std::string WithoutRecordExtension(std::string path) {
  if (AssetExtensionOf(path) == kRecordExtension) path.resize(path.size() - kRecordExtension.size());
  return path;
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root, Log& log, TemplateRegistry& templates)
    : root_(std::move(root)),
      log_(log),
      picture_reports_(std::make_shared<PictureReports>(PictureReports{&log, {}})),
      templates_(templates) {
  // "content/" and "content" must list the same relative paths.
  root_ = root_.lexically_normal();
  // lexically_normal keeps a trailing separator, which shows as an empty file name; parent_path
  // drops it. A bare "/" is its own root path and stays as it is.
  if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path()) root_ = root_.parent_path();
}

ResourceStore::~ResourceStore() {
  Clear();
  // A sprite that outlives the store may still run its report; with the log gone from the shared
  // state, that report returns without writing.
  picture_reports_->log = nullptr;
}

std::optional<std::string> ResourceStore::Normalize(std::string_view path) const {
  // Without a content folder nothing is an asset (not even files of the working folder).
  if (root_.empty()) return std::nullopt;
  return NormalizeAssetPath(path);
}

// A replacement counts for later reads only: records already made stay cached with the class they
// had.
void ResourceStore::AddRecordType(std::string typeName, std::type_index type,
                                  std::function<std::shared_ptr<Record>()> make) {
  if (record_types_.count(typeName)) {
    log_.Warning("Resource store: record type \"" + typeName + "\" registered again; the new one replaces it");
  }
  record_types_.insert_or_assign(std::move(typeName), RecordType{type, std::move(make)});
}

bool ResourceStore::HasRecordType(std::string_view typeName) const {
  return record_types_.find(typeName) != record_types_.end();
}

std::set<std::string, std::less<>> ResourceStore::TypeNamesOf(std::type_index type) const {
  std::set<std::string, std::less<>> names;
  for (auto& [name, entry] : record_types_) {
    if (type == typeid(Record) || entry.type == type) names.insert(name);
  }
  return names;
}

// The fallback is the implementation's own name for the class, used when it is not registered.
// With several names for one class, the last in map order is shown.
void ResourceStore::WarnWrongType(const Record& record, std::type_index wanted) const {
  std::string wantedName = wanted.name();
  for (auto& [name, entry] : record_types_) {
    if (entry.type == wanted) wantedName = name;
  }
  log_.Warning("Resource store: \"" + record.path() + "\" is a " + record.type() + " record, not a " + wantedName);
}

// An absent file leaves no entry, so one that appears later is found. A file that is there but
// cannot be read or parsed leaves a null entry, which stays until Clear even if the file is
// mended.
std::shared_ptr<const json> ResourceStore::Document(const std::string& path) {
  if (auto it = documents_.find(path); it != documents_.end()) return it->second;
  const auto file = FileOf(path);
  if (!IsFile(file)) return nullptr;  // missing: looked for again next time
  std::shared_ptr<const json> doc;
  if (auto text = ReadFile(file)) {
    try {
      doc = std::make_shared<const json>(json::parse(*text));
    } catch (const json::exception& e) {
      log_.Error("Resource store: cannot parse " + file.string() + ": " + e.what());
    }
  } else {
    log_.Error("Resource store: cannot read " + file.string());
  }
  documents_[path] = doc;
  return doc;
}

// A lookup made during some record's Read is noted under the innermost record being read, as that
// one may keep the pointer. Every lookup adds an entry, repeats included, because
// ReleaseUnheldCycles compares these numbers with use_count.
std::shared_ptr<Record> ResourceStore::LoadRecord(std::string_view rawPath) {
  Record* reader = reading_stack_.empty() ? nullptr : reading_stack_.back();
  auto record = FindOrReadRecord(rawPath);
  if (reader && record) lookups_[reader].found.push_back(record);
  return record;
}

// The part of the stack from `record` to the top is the cycle: with A, B and C being read and C
// asking for B, B and C are noted and A is not.
void ResourceStore::NoteCycleThrough(const Record& record) {
  auto first = std::find(reading_stack_.begin(), reading_stack_.end(), &record);
  for (auto it = first; it != reading_stack_.end(); ++it) in_cycles_.push_back(lookups_[*it].record);
}

// Finds the members of cycles with owners outside the cycles, by comparing use_count with the
// references members were given to each other. Those and what they reach are kept; the others
// release their references. The caches must be empty by now, or their entries would count as
// outside owners.
void ResourceStore::ReleaseUnheldCycles() {
  std::vector<std::shared_ptr<Record>> members;
  // Locking skips records already gone and keeps the others alive to the end of the function.
  // Repeats are dropped so that this list owns each member exactly once.
  for (auto& weak : in_cycles_)
    if (auto r = weak.lock(); r && std::find(members.begin(), members.end(), r) == members.end())
      members.push_back(std::move(r));
  in_cycles_.clear();
  // References among the members; whatever holds a member beyond them (and this list) is an
  // outside holder, and keeps alive all that member reaches.
  auto member = [&](const std::shared_ptr<Record>& r) { return std::find(members.begin(), members.end(), r); };
  std::vector<long> inside(members.size(), 0);
  for (auto& m : members)
    for (auto& weak : lookups_[m.get()].found)
      if (auto it = member(weak.lock()); it != members.end()) ++inside[static_cast<size_t>(it - members.begin())];
  std::vector<bool> held(members.size());
  std::vector<size_t> walk;
  // The 1 taken off is the reference in `members`. If A and B hold only each other, A has a
  // use_count of 2, and 2 - 1 is not above inside = 1, so it is not held. One outside owner of A
  // makes it 3 - 1 = 2, above 1, and A is held.
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].use_count() - 1 > inside[i]) held[i] = true, walk.push_back(i);
  // Spreads "held" along the lookups: in the example with an outside owner, B is reached from A
  // and must keep its references too, or that owner would see a record emptied under it.
  while (!walk.empty()) {
    const size_t i = walk.back();
    walk.pop_back();
    for (auto& weak : lookups_[members[i].get()].found) {
      auto it = member(weak.lock());
      if (it == members.end()) continue;
      const auto j = static_cast<size_t>(it - members.begin());
      if (!held[j]) held[j] = true, walk.push_back(j);
    }
  }
  // `members` still owns every record here, so one release cannot destroy a record the loop has
  // yet to visit.
  for (size_t i = 0; i < members.size(); ++i) {
    if (held[i])
      in_cycles_.push_back(members[i]);  // looked at again by the next Clear
    else
      members[i]->ReleaseReferences();
  }
  // What lookups are still of use: those of the records of cycles still held.
  for (auto it = lookups_.begin(); it != lookups_.end();) {
    auto owner = it->second.record.lock();
    bool keep = owner && std::any_of(in_cycles_.begin(), in_cycles_.end(),
                                     [&](const std::weak_ptr<Record>& w) { return w.lock() == owner; });
    it = keep ? std::next(it) : lookups_.erase(it);
  }
}

// Failures are remembered by cause. An absent file or an unknown type leaves no entry in records_,
// so a later lookup may succeed; a document without a usable "type", or a Read that throws, leaves
// null and is not tried again until Clear.
std::shared_ptr<Record> ResourceStore::FindOrReadRecord(std::string_view rawPath) {
  auto normal = Normalize(rawPath);
  if (!normal || normal->empty()) return nullptr;
  const std::string path = WithoutRecordExtension(*normal);
  if (auto it = records_.find(path); it != records_.end()) {
    // The path is still in reading_, so this record's own Read is under way further up the call
    // chain. The caller gets the right object, but its fields may not be filled in yet.
    if (reading_.count(path) && it->second) {
      log_.Warning("Resource store: records refer to each other in a cycle through \"" + path +
                   "\"; they hold each other until the store forgets them");
      NoteCycleThrough(*it->second);
    }
    return it->second;
  }

  const std::string fileName = path + std::string(kRecordExtension);
  auto doc = Document(fileName);
  if (!doc) return nullptr;
  const std::string file = FileOf(fileName).string();
  auto typeMember = doc->is_object() ? doc->find("type") : doc->end();
  if (!doc->is_object() || typeMember == doc->end() || !typeMember->is_string()) {
    log_.Error("Resource store: " + file + " is not a record (no \"type\" member)");
    records_[path] = nullptr;
    return nullptr;
  }
  const auto& typeName = typeMember->get_ref<const std::string&>();
  auto type = record_types_.find(typeName);
  if (type == record_types_.end()) {
    // Not cached: the type may still be registered later.
    log_.Error("Resource store: " + file + " has the unknown record type \"" + typeName + "\"");
    return nullptr;
  }

  // Path and type are set before Read because a record referring back to this one may already need
  // them, as WarnWrongType does.
  auto record = type->second.make();
  record->name_ = AssetNameOf(path, false);
  record->path_ = path;
  record->type_ = typeName;
  // In the cache before reading, so records that refer back to it get this same object.
  records_[path] = record;
  // reading_ tells whether a path is under way, and reading_stack_ gives the order that
  // NoteCycleThrough needs. The two change together, around Read.
  reading_.insert(path);
  reading_stack_.push_back(record.get());
  lookups_[record.get()] = Lookups{record, {}};
  bool ok = true;
  try {
    RecordReader reader(*doc, file, *this);
    record->Read(reader);
  } catch (const std::exception& e) {
    log_.Error("Resource store: reading " + file + " failed: " + e.what());
    ok = false;
  }
  reading_stack_.pop_back();
  reading_.erase(path);
  // A record no longer being read cannot join a cycle: only those of cycles keep their lookups.
  if (std::none_of(in_cycles_.begin(), in_cycles_.end(), [&](const auto& w) { return w.lock() == record; }))
    lookups_.erase(record.get());
  // Later lookups get null, but a record that referred back to this one during the read may still
  // hold the object.
  if (!ok) {
    records_[path] = nullptr;
    return nullptr;
  }
  return record;
}

// Filters by the "type" in each document, then goes through LoadRecord, so the results are the
// same objects a lookup by path gives.
std::vector<std::shared_ptr<Record>> ResourceStore::LoadAllRecords(std::string_view rawFolder, std::type_index type) {
  std::vector<std::shared_ptr<Record>> out;
  if (root_.empty()) return out;
  auto folder = NormalizeAssetPath(rawFolder);
  if (!folder) {
    log_.Warning("Resource store: refused folder \"" + std::string(rawFolder) + "\"");
    return out;
  }
  const auto names = TypeNamesOf(type);
  const auto dir = folder->empty() ? root_ : FileOf(*folder);
  std::error_code ec;
  if (names.empty() || !std::filesystem::is_directory(dir, ec)) return out;

  namespace fs = std::filesystem;
  // An error ends the walk, but what was found so far is still sorted and returned, after a
  // warning.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Kept apart from `ec`, so an entry that cannot be examined is skipped without ending the
    // walk.
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    // Brings the file into the form of the cache keys: with root "content", "content/eggs/a.json"
    // becomes "eggs/a.json".
    std::string relative = it->path().lexically_relative(root_).generic_string();
    if (AssetExtensionOf(relative) != kRecordExtension) continue;
    // Only the "type" is looked at before loading, so records of other types stay unread.
    auto doc = Document(relative);
    if (!doc || !doc->is_object()) continue;
    auto typeMember = doc->find("type");
    if (typeMember == doc->end() || !typeMember->is_string() || !names.count(typeMember->get_ref<const std::string&>())) {
      continue;
    }
    if (auto record = LoadRecord(relative)) out.push_back(std::move(record));
  }
  if (ec) log_.Warning("Resource store: cannot list " + dir.string() + ": " + ec.message());
  // Directory order is unspecified, so sorting makes the result repeatable. Records of the same
  // name in different folders are ordered by their paths, which differ.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a->name() != b->name() ? a->name() < b->name() : a->path() < b->path();
  });
  return out;
}

// The sprite is cached under the path asked for and the path found. If "ui/egg" is asked for and
// only "ui/egg.jpg" exists, the .png try fails, the .jpg try matches, and both spellings then give
// one object.
std::shared_ptr<Sprite> ResourceStore::LoadSprite(std::string_view rawPath) {
  auto normal = Normalize(rawPath);
  if (!normal || normal->empty()) return nullptr;
  const std::string& asked = *normal;
  if (auto it = sprites_.find(asked); it != sprites_.end()) return it->second;

  std::string path = asked;
  if (!IsFile(FileOf(path))) {
    const auto ext = AssetExtensionOf(path);
    // A path that already names a picture type means that very file: a missing "a.png" does not
    // lead to a try of "a.png.png".
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return nullptr;
    path.clear();
    for (const char* candidate : {".png", ".jpg", ".jpeg"}) {
      if (IsFile(FileOf(asked + candidate))) {
        path = asked + candidate;
        break;
      }
    }
    if (path.empty()) return nullptr;
    // The picture was loaded earlier by its full path; only the short spelling is added.
    if (auto it = sprites_.find(path); it != sprites_.end()) return sprites_[asked] = it->second;
  }

  const auto file = FileOf(path);
  std::shared_ptr<Sprite> sprite;
  // This text stands when ReadFile fails, since the decoder is then not called to set another.
  std::string error = "cannot read the file";
  auto bytes = ReadFile(file);
  // Decoded on first use, from the file: the catalogue is large and only a few pictures
  // show at a time.
  auto report = [reports = std::weak_ptr<PictureReports>(picture_reports_), name = file.string()](const std::string& why) {
    auto r = reports.lock();
    if (!r || !r->log || !r->reported.insert(name).second) return;
    r->log->Error("Resource store: the picture " + name + " changed or went away after it was first read (" + why +
                  "); it shows as transparent");
  };
  auto texture = bytes ? DecodeImageFileOnUse(
                             file, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), &error,
                             std::move(report))
                       : nullptr;
  if (!texture) {
    log_.Error("Resource store: cannot load the picture " + file.string() + ": " + error);
  } else {
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    const std::string metaName = path + ".meta";
    if (auto meta = Document(metaName)) {
      const std::string metaFile = FileOf(metaName).string();
      if (!meta->is_object()) log_.Warning("Resource store: " + metaFile + " is not a JSON object; ignored");
      RecordReader reader(*meta, metaFile, *this);
      pivot = reader.GetVec2("pivot", pivot);
      pixelsPerUnit = reader.GetFloat("pixelsPerUnit", pixelsPerUnit);
      // Written as a negated comparison so that NaN is replaced too, along with zero and negative
      // values.
      if (!(pixelsPerUnit > 0)) {
        log_.Warning("Resource store: " + metaFile + ": field \"pixelsPerUnit\" must be above 0; using 100");
        pixelsPerUnit = 100;
      }
    }
    sprite = Sprite::FromTexture(std::move(texture), pivot, pixelsPerUnit, AssetNameOf(path, true));
  }
  // Null is stored as well, so a damaged picture is neither read nor logged again until Clear.
  sprites_[path] = sprite;
  sprites_[asked] = sprite;
  return sprite;
}

// Only the header is read, and only for .wav and .ogg. An unreadable header still gives a clip,
// with length, channels and frequency at their defaults.
std::shared_ptr<AudioClip> ResourceStore::LoadAudio(std::string_view rawPath) {
  auto normal = Normalize(rawPath);
  if (!normal || normal->empty()) return nullptr;
  const std::string& path = *normal;
  if (auto it = audio_.find(path); it != audio_.end()) return it->second;
  const auto file = FileOf(path);
  if (!IsFile(file)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = AssetNameOf(path, true);
  clip->path = path;
  clip->file = file;
  const auto ext = AssetExtensionOf(path);
  if (ext == ".wav" || ext == ".ogg") {
    if (auto header = AudioHeader::Read(file)) {
      clip->length = header->length;
      clip->channels = header->channels;
      clip->frequency = header->frequency;
    } else {
      log_.Warning("Resource store: cannot read the sound header of " + file.string() + "; its length is unknown");
    }
  }
  audio_[path] = clip;
  return clip;
}

// The file only has to exist: its contents are not opened, so a damaged video is not noticed here.
std::shared_ptr<VideoClip> ResourceStore::LoadVideo(std::string_view rawPath) {
  auto normal = Normalize(rawPath);
  if (!normal || normal->empty()) return nullptr;
  const std::string& path = *normal;
  if (auto it = video_.find(path); it != video_.end()) return it->second;
  const auto file = FileOf(path);
  if (!IsFile(file)) return nullptr;
  auto clip = std::make_shared<VideoClip>();
  clip->name = AssetNameOf(path, true);
  clip->path = path;
  clip->file = file;
  video_[path] = clip;
  return clip;
}

// Shares its cache with records and picture metadata, so the document handed out is const.
std::shared_ptr<const json> ResourceStore::LoadJson(std::string_view rawPath) {
  auto normal = Normalize(rawPath);
  if (!normal || normal->empty()) return nullptr;
  std::string path = *normal;
  if (AssetExtensionOf(path) != kRecordExtension) path += kRecordExtension;
  return Document(path);
}

bool ResourceStore::HasTemplate(const std::string& name) const { return templates_.Has(name); }

SceneObject* ResourceStore::InstantiateTemplate(const std::string& name, SceneObject* parent) {
  return templates_.Instantiate(name, parent);
}

// records_ has to be emptied before ReleaseUnheldCycles counts owners, or no cycle would ever look
// unheld. Registered types and the list of pictures already reported are kept.
void ResourceStore::Clear() {
  documents_.clear();
  records_.clear();
  sprites_.clear();
  audio_.clear();
  video_.clear();
  ReleaseUnheldCycles();
}

}  // namespace engine
