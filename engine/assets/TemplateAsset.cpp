/*
 * Builds template and scene assets from JSON and creates instances from them. Parse checks that
 * the stored type agrees with the content; afterwards SceneName and Instantiate work on the held
 * template until it is released.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/assets/BundleFormat.h"
#include "engine/core/ErrorText.h"

namespace eng {

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(std::string name, std::string_view type, std::string_view json,
                                                    std::string* error) {
    std::string parseError;
    std::optional<Template> parsed = Template::Parse(json, name, parseError);
    if (!parsed) {
        SetError(error, "asset " + Quoted(name) + " is not a valid template: " + parseError);
        return nullptr;
    }
    const bool wantsScene = type == asset_type::kScene;
    // Both sides must agree: a scene without a scene name fails, and so does any other type that
    // has one.
    if (wantsScene != !parsed->SceneName().empty()) {
        SetError(error, "asset " + Quoted(name) +
                            (wantsScene ? " is stored as a scene but has no \"scene\" name"
                                        : " is stored as a template but is a scene"));
        return nullptr;
    }
    return std::shared_ptr<TemplateAsset>(new TemplateAsset(std::move(name), std::string(type), std::move(*parsed)));
}

const std::string& TemplateAsset::SceneName() const {
    // A static empty string gives the returned reference something that outlives the call once the
    // template is gone.
    static const std::string kNone;
    return template_ ? template_->SceneName() : kNone;
}

SceneObject* TemplateAsset::Instantiate(Transform* parent) const {
    return template_ ? template_->Instantiate(parent) : nullptr;
}

}  // namespace eng
