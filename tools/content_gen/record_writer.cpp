/*
 * Saves each record as a JSON file under the root folder, making missing folders first.
 */
#include "record_writer.hpp"

#include <fstream>
#include <stdexcept>

namespace kiblo::gen {

void RecordWriter::write(const std::string& asset_path, const nlohmann::ordered_json& record) const {
  const auto path = root_ / (asset_path + ".json");
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << record.dump(2) << '\n';
  // Checked last, so a failed open throws too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kiblo::gen
