/*
 * Splits each line of an analytics file into stamp and rest with one regular expression, and keeps
 * lines that do not match whole.
 */
#include "tests/support/AnalyticsFile.h"

#include <fstream>
#include <regex>

namespace zen::test {

std::vector<AnalyticsLine> ReadAnalyticsFile(const std::filesystem::path& file) {
    // For {"t":12.5,"event":"x"} group 1 is 12.5 and group 3 is "event":"x"}, closing brace
    // included; group 2 is just the fraction.
    static const std::regex stamped(R"(\{"t":([0-9]+(\.[0-9]+)?),(.*))");
    std::vector<AnalyticsLine> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (std::regex_match(text, match, stamped))
            lines.push_back({std::stod(match[1].str()), match[3].str()});
        else
            lines.push_back({-1.0, text});
    }
    return lines;
}

std::vector<std::string> AnalyticsRests(const std::vector<AnalyticsLine>& lines) {
    std::vector<std::string> rests;
    for (const AnalyticsLine& line : lines) rests.push_back(line.rest);
    return rests;
}

}  // namespace zen::test
