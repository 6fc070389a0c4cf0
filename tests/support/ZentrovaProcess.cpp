/*
 * Builds one shell command line, runs it to its end and collects exit status, stdout and stderr.
 * RunZentrova adds the render path and hands over to RunProgram, which fills in the work folder
 * and redirects output to files there. A second run in the same folder overwrites the first one's
 * output.
 */
#include "tests/support/ZentrovaProcess.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

namespace zen::test {

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote can't be escaped inside single quotes, so it closes, escapes and reopens
    // them: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::vector<std::string> OnTestedRenderPath(std::vector<std::string> args) {
    const char* path = std::getenv("ZEN_TEST_RENDER_PATH");
    const auto has = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (path && *path && (has("--window") || has("--screenshot")) && !has("--headless")) {
        args.emplace_back("--render-path");
        args.emplace_back(path);
    }
    return args;
}

Outcome RunZentrova(const std::string& prefix, const std::vector<std::string>& args, const TempFolder& work) {
    return RunProgram(ZEN_APP_BINARY, prefix, OnTestedRenderPath(args), work);
}

Outcome RunProgram(const std::filesystem::path& program, const std::string& prefix,
                   const std::vector<std::string>& args, const TempFolder& work) {
    // The prefix stays unquoted so that the shell splits it into assignments or a wrapper command
    // with its arguments.
    std::string command = prefix + " " + ShellQuoted(program.string());
    for (const std::string& arg : args) command += " " + ShellQuoted(work.Fill(arg));
    command += " >" + ShellQuoted((work.path() / "stdout").string()) + " 2>" +
               ShellQuoted((work.path() / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    // A shell that cannot find the program still exits normally, giving 127 and not -1.
    outcome.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = work.Read("stdout");
    outcome.err = work.Read("stderr");
    return outcome;
}

}  // namespace zen::test
