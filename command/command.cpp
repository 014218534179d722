// The `quickleaf` command: the command line's own work in Qt Core alone, and otherwise the
// reading window, started in this process's place with the same arguments.
#include "command/commandline.h"
#include "config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The window's program: beside this one in the build tree, under libexec once installed.
std::string windowProgram()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path &candidate :
         {folder / "quickleaf-window", folder / QUICKLEAF_WINDOW_FROM_BIN}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = runCommandLine(argc, argv))
        return *status;

    const std::string window = windowProgram();
    if (!window.empty()) {
        // The window keeps the name the user typed, which the desktop knows it by.
        std::vector<char *> arguments(argv, argv + argc);
        arguments.push_back(nullptr);
        ::execv(window.c_str(), arguments.data());
    }
    std::fprintf(stderr, "quickleaf: cannot start the reading window%s%s: %s\n",
                 window.empty() ? "" : " ", window.c_str(),
                 window.empty() ? "it is not installed beside the command" : std::strerror(errno));
    return 127;
}
