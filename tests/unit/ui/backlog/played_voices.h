#pragma once

#include <string>
#include <vector>

// The voices PlayVoice was asked for, joined by ",": the test titles have no voice files, so each
// one is reported missing as "CV: NAME ...". The reports are emptied.
inline std::string PlayedVoices(std::vector<std::string>& reports) {
  std::string voices;
  for (const std::string& report : reports) {
    const size_t at = report.find("CV: ");
    if (at == std::string::npos) continue;
    if (!voices.empty()) voices += ',';
    voices += report.substr(at + 4, report.find(' ', at + 4) - at - 4);
  }
  reports.clear();
  return voices;
}
