#pragma once
// Base of the objects loaded out of bundles. Assets are shared: whoever loaded one keeps it with a shared_ptr,
// and it stays usable after its bundle is unloaded, unless the bundle was unloaded together with its assets;
// then every asset it handed out is released (its contents dropped) and reports IsReleased().

#include <string>
#include <string_view>

namespace eng {

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The name the asset has in its bundle ("Assets/AssetsPackage/ui/prefabs/view/ui_launch.prefab").
    const std::string& Name() const { return name_; }
    // The bundle entry's type tag (eng::asset_type).
    virtual std::string_view TypeTag() const = 0;

    bool IsReleased() const { return released_; }
    // Drops the contents; called when the asset's bundle is unloaded with its assets.
    void Release();

protected:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual void DropContents() = 0;

private:
    std::string name_;
    bool released_ = false;
};

}  // namespace eng
