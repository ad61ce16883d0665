#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/JsonConvert.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Component types by name: how to add one to an object and how to set its fields from template JSON.
// Templates, scripts ("AddComponent by type name") and the debug tools all go through it. Types are
// registered once at start-up by the module that defines them.
class ComponentRegistry {
public:
    struct Field {
        // Checks a value without applying it, so that templates are validated when they are parsed.
        std::function<bool(const nlohmann::json&, std::string& error)> validate;
        std::function<void(Component&, const nlohmann::json&)> apply;
        // For values that cost much to convert (SharedField): converts a checked value once, when a template
        // is parsed, into the setting its instances apply; empty for the others.
        std::function<std::function<void(Component&)>(const nlohmann::json&)> prepare;
    };
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<Component&(SceneObject&)> create;
        std::function<bool(const Component&)> isInstance;
        std::map<std::string, Field, std::less<>> fields;
    };

    // Adds fields to a registered type: `Register<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size)`.
    template <class T>
    class Registration {
    public:
        explicit Registration(Entry& entry) : entry_(entry) {}

        // A data member read with FromJson.
        template <class V>
        Registration& Field(const std::string& name, V T::*member) {
            entry_.fields[name] = {[](const nlohmann::json& value, std::string& error) {
                                       V probe{};
                                       return FromJson(value, probe, error);
                                   },
                                   [member](Component& component, const nlohmann::json& value) {
                                       // The probe above has checked the value.
                                       std::string ignored;
                                       (void)FromJson(value, static_cast<T&>(component).*member, ignored);
                                   },
                                   {}};
            return *this;
        }
        // A value of type V handed to a setter: `Field<float>("radius", [](Sphere& s, float r) { s.SetRadius(r); })`.
        template <class V, class Setter>
        Registration& Field(const std::string& name, Setter setter) {
            entry_.fields[name] = {[](const nlohmann::json& value, std::string& error) {
                                       V probe{};
                                       return FromJson(value, probe, error);
                                   },
                                   [setter](Component& component, const nlohmann::json& value) {
                                       V converted{};
                                       std::string ignored;
                                       (void)FromJson(value, converted, ignored);
                                       setter(static_cast<T&>(component), converted);
                                   },
                                   {}};
            return *this;
        }

        // A value of type V converted once per template and shared, read-only, by every instance the template
        // makes (an animator controller): `SharedField<V>("controller", [](Animator& a, std::shared_ptr<const V> v) {...})`.
        template <class V, class Setter>
        Registration& SharedField(const std::string& name, Setter setter) {
            const auto convert = [](const nlohmann::json& value) {
                auto converted = std::make_shared<V>();
                std::string ignored;
                (void)FromJson(value, *converted, ignored);
                return std::shared_ptr<const V>(std::move(converted));
            };
            entry_.fields[name] = {[](const nlohmann::json& value, std::string& error) {
                                       V probe{};
                                       return FromJson(value, probe, error);
                                   },
                                   [setter, convert](Component& component, const nlohmann::json& value) {
                                       setter(static_cast<T&>(component), convert(value));
                                   },
                                   [setter, convert](const nlohmann::json& value) -> std::function<void(Component&)> {
                                       return [setter, shared = convert(value)](Component& component) {
                                           setter(static_cast<T&>(component), shared);
                                       };
                                   }};
            return *this;
        }

    private:
        Entry& entry_;
    };

    static ComponentRegistry& Instance();

    template <class T>
    Registration<T> Register(const std::string& name) {
        std::unique_ptr<Entry> entry = MakeEntry<T>(name);
        if constexpr (std::is_default_constructible_v<T>) {
            entry->create = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        }
        Entry& added = Add(std::move(entry));
        return Registration<T>(added);
    }
    // A base type that lookups by name find in any of its kinds (GetComponent("Renderer") finds a mesh
    // renderer) but that neither templates nor AddComponent can add by itself.
    template <class T>
    void RegisterBase(const std::string& name) {
        Add(MakeEntry<T>(name));
    }

    const Entry* Find(std::string_view name) const;
    // The registered name of the component's exact type, or "" when it has none.
    const std::string& NameOf(const Component& component) const;

private:
    template <class T>
    static std::unique_ptr<Entry> MakeEntry(const std::string& name) {
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->type = typeid(T);
        entry->isInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        return entry;
    }
    Entry& Add(std::unique_ptr<Entry> entry);

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> byName_;
    std::unordered_map<std::type_index, Entry*> byType_;
};

}  // namespace eng
