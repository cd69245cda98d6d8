#pragma once
// The log's messages of damage (errors, failed checks, exceptions raised),
// without their markup: what a stored game's resume said about it.
#include <regex>
#include <string>
#include <vector>

namespace log_test {

inline std::vector<std::string> Complaints(const std::string& log) {
    static const std::regex markup("<[^>]*>");
    std::vector<std::string> lines;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find("</Table>", at);
        if (end == std::string::npos) end = log.size();
        const std::string line = std::regex_replace(log.substr(at, end - at), markup, "");
        if (line.find("Error") != std::string::npos || line.find("failed") != std::string::npos ||
            line.find("Exception") != std::string::npos)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

}  // namespace log_test
