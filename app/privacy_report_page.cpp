/*
 * Renders a report in two forms that walk the sections in the same order: title, paragraphs, the
 * table or its empty sentence, then the verbatim block if there is one. The text form measures and
 * pads its columns itself, while the HTML form leaves layout to the browser and the inline style.
 * Cell values pass through Printable in both; for HTML that happens inside EscapeHtml, before the
 * entities are put in.
 */
#include "app/privacy_report_page.hpp"

#include <algorithm>
#include <vector>

#include "engine/net/html_escape.hpp"

namespace kiblo {

namespace {

// Characters on the screen, counting each UTF-8 sequence once.
size_t Width(std::string_view text) {
  // UTF-8 continuation bytes have 10 as their top two bits, so the mask leaves 0x80 and they are
  // not counted: the two bytes C3 A9 of an accented e count as 1.
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

constexpr size_t kWidestColumn = 48;  // longer values run past the column instead of widening it

// The #device-record rule works through the section id set in PrivacyReportSending::Add; if the
// two differ, the field names in the first column may wrap.
const char* kStyle = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 70em; padding: 0 1em; color: #222; background: #fffdf6; }
h1 { color: #6b298c; font-size: 1.7em; }
h2 { color: #6b298c; font-size: 1.25em; margin-top: 1.6em; border-bottom: 2px solid #f0d9f7; }
table { border-collapse: collapse; width: 100%; margin: 0.6em 0; }
th, td { border: 1px solid #d8cde0; padding: 0.35em 0.6em; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
th { background: #f0d9f7; }
tr:nth-child(even) td { background: #faf5fc; }
pre { background: #f4f1ea; border: 1px solid #ddd4c0; padding: 0.7em; white-space: pre-wrap; overflow-wrap: anywhere; }
#device-record td:first-child { white-space: nowrap; }
.empty { font-style: italic; color: #666; }
.source { color: #555; }
)";

}  // namespace

std::string PrivacyReportPage::Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, because where char is signed the bytes of 0x80 and above would be negative and
    // pass the test for < 0x20, which would break up UTF-8 text. A tab (0x09) becomes \x09, its
    // high and low four bits each giving one digit.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string PrivacyReportPage::EscapeHtml(std::string_view text) { return engine::EscapeHtml(Printable(text)); }

std::string PrivacyReportPage::Text(const PrivacyReport& report) {
  std::string out = std::string(Title) + "\n";
  out += "Data folder: " + Printable(report.dataDir.string()) + "\n";
  out += "Read from the game's own files; nothing was fetched or changed.\n";
  for (const auto& s : report.sections) {
    out += "\n== " + s.title + " ==\n";
    for (const auto& p : s.paragraphs) out += Printable(p) + "\n";
    // A section without columns has no table, and its `empty` sentence is then not said either.
    if (!s.columns.empty()) {
      if (s.rows.empty()) {
        out += "  " + s.empty + "\n";
      } else {
        // The header is row 0, so it is measured and printed like the others. Cells are made
        // printable before measuring, since one control character grows to four.
        std::vector<std::vector<std::string>> cells{s.columns};
        for (const auto& row : s.rows) {
          std::vector<std::string> printable;
          for (const auto& cell : row) printable.push_back(Printable(cell));
          cells.push_back(std::move(printable));
        }
        // One width for each column. Cells beyond the last column are left out of the text, and a
        // row may be shorter.
        std::vector<size_t> widths(s.columns.size(), 0);
        for (const auto& row : cells)
          for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], std::min(Width(row[i]), kWidestColumn));
        auto line = [&](const std::vector<std::string>& row) {
          std::string text = " ";
          for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            text += " " + row[i];
            // The last cell of a row gets no padding. The inner min keeps the unsigned subtraction
            // from wrapping: in a column of 48, a value of 10 gets 38 + 2 blanks and one of 60
            // gets 48 - 48 + 2 = 2.
            if (i + 1 < row.size()) text += std::string(widths[i] - std::min(widths[i], Width(row[i])) + 2, ' ');
          }
          return text + "\n";
        };
        out += line(cells[0]);
        std::vector<std::string> rule;
        for (size_t w : widths) rule.emplace_back(w, '-');
        out += line(rule);
        for (size_t r = 1; r < cells.size(); ++r) out += line(cells[r]);
      }
    }
    // Line breaks inside the block come out as \x0a, so it stays on one line.
    if (!s.verbatim.empty()) out += Printable(s.verbatimIntro) + "\n  " + Printable(s.verbatim) + "\n";
  }
  return out;
}

std::string PrivacyReportPage::Html(const PrivacyReport& report) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + EscapeHtml(Title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  out += "<h1>" + EscapeHtml(Title) + "</h1>\n";
  out += "<p class=\"source\">Data folder: <code>" + EscapeHtml(report.dataDir.string()) +
         "</code>. Read from the game's own files; nothing was fetched or changed.</p>\n";
  // The contents list links to the ids written on the sections below, both escaped alike, so an id
  // has to be unique within a report.
  out += "<ul>\n";
  for (const auto& s : report.sections)
    out += "<li><a href=\"#" + EscapeHtml(s.id) + "\">" + EscapeHtml(s.title) + "</a></li>\n";
  out += "</ul>\n";
  for (const auto& s : report.sections) {
    out += "<section id=\"" + EscapeHtml(s.id) + "\">\n<h2>" + EscapeHtml(s.title) + "</h2>\n";
    for (const auto& p : s.paragraphs) out += "<p>" + EscapeHtml(p) + "</p>\n";
    if (!s.columns.empty()) {
      if (s.rows.empty()) {
        out += "<p class=\"empty\">" + EscapeHtml(s.empty) + "</p>\n";
      } else {
        out += "<table>\n<thead><tr>";
        for (const auto& c : s.columns) out += "<th>" + EscapeHtml(c) + "</th>";
        out += "</tr></thead>\n<tbody>\n";
        for (const auto& row : s.rows) {
          out += "<tr>";
          for (const auto& cell : row) out += "<td>" + EscapeHtml(cell) + "</td>";
          out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n";
      }
    }
    if (!s.verbatim.empty())
      out += "<p>" + EscapeHtml(s.verbatimIntro) + "</p>\n<pre>" + EscapeHtml(s.verbatim) + "</pre>\n";
    out += "</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace kiblo
