#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Template.h"

namespace eng {

// Templates shipped inside the application: "<data folder>/resources/<path>.json", loaded by path
// ("scenes/launch") and kept once loaded. Paths are relative and may not leave the resources folder.
class BuiltinResources {
public:
    explicit BuiltinResources(std::string root) : root_(std::move(root)) {}

    // Null (with the reason in error) when the path is unsafe, the file is missing or the template is bad.
    const Template* LoadTemplate(std::string_view path, std::string& error);
    const std::string& Root() const { return root_; }

    // True for a relative path of plain names: no "..", no leading "/", no backslashes or NULs.
    static bool IsSafeRelativePath(std::string_view path);

private:
    std::string root_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> loaded_;
};

}  // namespace eng
