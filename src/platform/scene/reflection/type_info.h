#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/scene/curve.h"

namespace platform {

class Asset;
class Component;
struct TypeInfo;

/// What a field holds, as scene files, designer overrides, JSON records and cloning see it.
enum class FieldKind {
    Int,
    Float,
    Bool,
    Text,
    Vector2,
    Vector3,
    Vector4,
    Colour,
    Curve,
    Reference,
    List,
    Record
};

/// Which of the object's toggles a component class belongs to when a building switches its parts off.
enum class ComponentCategory { Scripted, Collider, Other };

/// Type-erased description of a field's value type. One static instance per C++ type.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    /// Reference: the class referred to; Record: the record's own description.
    const TypeInfo* target = nullptr;
    /// Reference: whether the field may hold this object (it is the class referred to, interfaces included).
    bool (*accepts)(const Object* object) = nullptr;
    /// List: the element type and access to the vector.
    const FieldType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t size) = nullptr;
    void* (*listAt)(void* list, size_t index) = nullptr;
    /// Whole-value assignment between two values of this type.
    void (*copy)(void* destination, const void* source) = nullptr;
};

/// A field of a registered class or record. `address` maps a pointer to the declaring class to the field.
struct FieldInfo {
    std::string name;
    bool isPublic = true;
    const FieldType* type = nullptr;
    void* (*address)(void* self, const FieldInfo& field) = nullptr;
    /// Pointer-to-member stored type-erased; only `address` interprets it.
    std::shared_ptr<const void> member;
};

/// An operation callable by name: no argument, or one integer (upgrade levels, animation events, buttons).
struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(void* self, int argument)> call;
};

/// What kind of rule a class states about the instances a scene file authors.
enum class RequirementKind {
    Field,     ///< the named reference field is set; a list of references has an entry that is not null
    OnObject,  ///< the component's own object also carries a component of the required class
    InParent,  ///< the component's object or one of its ancestors carries a component of the required class
    Entries,  ///< the named list has at least `count` set entries (references not null), each with `required`
    Rule      ///< `rule` finds nothing wrong with the authored instance
};

/// A rule a class states about an authored instance, read after every field and reference of the file is:
/// the problem's message, or an empty text when the instance keeps the rule.
using InstanceRule = std::function<std::string(const Component&)>;

/// One rule of a class, checked on every authored instance before a scene file builds anything.
struct RequirementInfo {
    RequirementKind kind = RequirementKind::Field;
    std::string field;  ///< Field: the name of the field that must be set
    const TypeInfo* required =
        nullptr;       ///< OnObject, InParent, Entries: the class wanted (a subclass also does)
    size_t count = 0;  ///< Entries: how many set entries the list needs at least
    std::shared_ptr<const InstanceRule> rule =
        nullptr;  ///< Rule: the check (shared, so rules compare by identity)

    friend bool operator==(const RequirementInfo&, const RequirementInfo&) = default;
};

/// Everything the engine knows about one class: names, base, mark, fields, operations, factory, hooks.
struct TypeInfo {
    std::string name;           ///< simple class name, as designers and popups write it
    std::string qualifiedName;  ///< with its namespace, as logs show it
    const TypeInfo* base = nullptr;
    bool configurable = false;  ///< the designer-override mark, on this class itself (not inherited)
    bool isComponent = false;
    bool isAsset = false;
    bool isRecord = false;
    bool registered = false;
    ComponentCategory category = ComponentCategory::Scripted;
    uint32_t hooks = 0;  ///< bit set of the lifecycle hooks the class overrides
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// The rules this class itself states; subclasses inherit them (see AllRequirements).
    std::vector<RequirementInfo> requirements;
    /// Makes a default instance (components only).
    std::unique_ptr<Component> (*create)() = nullptr;
    /// Makes a default instance (data assets only).
    std::unique_ptr<Asset> (*createAsset)() = nullptr;
    /// From a live object of this class to the pointer its fields are declared on.
    void* (*fromObject)(Object* object) = nullptr;
    /// From a pointer to this class to the pointer of its registered base.
    void* (*toBase)(void* self) = nullptr;

    /// True for this class and every class derived from it.
    bool IsA(const TypeInfo& other) const;
    /// A field of this class or an inherited one; public ones only unless told.
    const FieldInfo* FindField(std::string_view fieldName, bool includePrivate = false) const;
    /// An operation of this class or an inherited one.
    const OperationInfo* FindOperation(std::string_view operationName, bool takesInt) const;
    /// The rules of this class and of its bases, the root's first, each rule once. Pointers into the types.
    std::vector<const RequirementInfo*> AllRequirements() const;
};

/// Calls the operation `name` of the live object `target`'s class or of one of its bases, with `argument`
/// when `takesInt`; false, and nothing runs, when there is no such operation.
bool CallOperation(Object& target, std::string_view name, bool takesInt, int argument);

/// Bits of TypeInfo::hooks.
enum HookBit : uint32_t {
    kHookUpdate = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookAppFocus = 1u << 3,
    kHookAppPause = 1u << 4,
    kHookAppQuit = 1u << 5,
};

/// All registered classes by simple and by qualified name.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    void Add(TypeInfo& type);
    /// First registered class with this simple or qualified name, or null.
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<TypeInfo*>& All() const { return mTypes; }

private:
    std::vector<TypeInfo*> mTypes;
};

namespace detail {
template <class T>
void FillTypeInfo(TypeInfo& info);
}

/// The one description of class T, created on first use. Registration adds names, fields and operations.
template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo made;
        detail::FillTypeInfo<T>(made);
        return made;
    }();
    return info;
}

template <class T>
const FieldType& FieldTypeOf();

namespace detail {

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class V>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) {
        return FieldKind::Bool;
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        static_assert(sizeof(V) == sizeof(int32_t), "integer fields are 32-bit");
        return FieldKind::Int;
    } else if constexpr (std::is_same_v<V, float>) {
        return FieldKind::Float;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return FieldKind::Text;
    } else if constexpr (std::is_same_v<V, glm::vec2>) {
        return FieldKind::Vector2;
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return FieldKind::Vector3;
    } else if constexpr (std::is_same_v<V, glm::vec4>) {
        return FieldKind::Vector4;
    } else if constexpr (std::is_same_v<V, Colour>) {
        return FieldKind::Colour;
    } else if constexpr (std::is_same_v<V, Curve>) {
        return FieldKind::Curve;
    } else if constexpr (IsRef<V>::value) {
        return FieldKind::Reference;
    } else if constexpr (IsVector<V>::value) {
        return FieldKind::List;
    } else {
        static_assert(std::is_class_v<V>, "unsupported field type");
        return FieldKind::Record;
    }
}

}  // namespace detail

template <class V>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType made;
        made.kind = detail::KindOf<V>();
        made.copy = [](void* destination, const void* source) {
            *static_cast<V*>(destination) = *static_cast<const V*>(source);
        };
        if constexpr (detail::IsRef<V>::value) {
            using Target = typename detail::IsRef<V>::Target;
            made.target = &TypeOf<Target>();
            made.accepts = [](const Object* object) {
                return dynamic_cast<const Target*>(object) != nullptr;
            };
        } else if constexpr (detail::IsVector<V>::value) {
            using E = typename detail::IsVector<V>::Element;
            made.element = &FieldTypeOf<E>();
            made.listSize = [](const void* list) { return static_cast<const V*>(list)->size(); };
            made.listResize = [](void* list, size_t size) { static_cast<V*>(list)->resize(size); };
            made.listAt = [](void* list, size_t index) -> void* { return &(*static_cast<V*>(list))[index]; };
        } else if constexpr (detail::KindOf<V>() == FieldKind::Record) {
            made.target = &TypeOf<V>();
        }
        return made;
    }();
    return type;
}

/// Fluent registration of class T: `Register<Shop>("Shop", "Tarn.Shop").Base<ShopBase>().Field("price",
/// &Shop::price)`.
// Names come as views and are copied only when a class is registered for the first time: registration
// functions run once per dependant, hundreds of times at start-up, and calls that change nothing should
// not build strings.
template <class T>
class TypeBuilder {
public:
    /// `alreadyRegistered` turns every call into a no-op, so registering twice changes nothing.
    TypeBuilder(TypeInfo& info, bool alreadyRegistered) : mInfo(info), mSkip(alreadyRegistered) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        if (mSkip)
            return *this;
        mInfo.base = &TypeOf<B>();
        mInfo.toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        return *this;
    }
    TypeBuilder& Configurable() {
        if (mSkip)
            return *this;
        mInfo.configurable = true;
        return *this;
    }
    /// A public field: designers may override it, reflection copies and serialises it.
    template <class V>
    TypeBuilder& Field(std::string_view name, V T::*member) {
        return AddField(name, member, true);
    }
    /// An authored private field: copied and serialised, never overridden by designers.
    template <class V>
    TypeBuilder& PrivateField(std::string_view name, V T::*member) {
        return AddField(name, member, false);
    }
    /// Scene files must set reference field `fieldName` (for a list: one entry that is not null) on every
    /// instance they author, in scenes and templates alike.
    TypeBuilder& RequiresField(std::string_view fieldName) {
        if (mSkip)
            return *this;
        return AddRequirement({RequirementKind::Field, std::string(fieldName), nullptr});
    }
    /// Scene files must give list field `fieldName` at least `count` set entries: references that are not
    /// null, or records (which are always set). For fixed-size lists the code indexes without a check.
    TypeBuilder& RequiresEntries(std::string_view fieldName, size_t count) {
        if (mSkip)
            return *this;
        return AddRequirement({RequirementKind::Entries, std::string(fieldName), nullptr, count});
    }
    /// The same, and every set entry names an object (or a component of one) that also carries a C (or a
    /// subclass of C).
    template <class C>
    TypeBuilder& RequiresEntries(std::string fieldName, size_t count) {
        static_assert(std::is_base_of_v<Component, C>, "the required class is a component class");
        return AddRequirement({RequirementKind::Entries, std::move(fieldName), &TypeOf<C>(), count});
    }
    /// Scene files may only put this component on an object that also carries an S (or a subclass of S).
    template <class S>
    TypeBuilder& RequiresOnObject() {
        static_assert(std::is_base_of_v<Component, S>, "the required class is a component class");
        return AddRequirement({RequirementKind::OnObject, {}, &TypeOf<S>()});
    }
    /// Scene files may only put this component where its object or an ancestor in the same tree (the
    /// scene's, or the template's own) carries an S (or a subclass of S).
    template <class S>
    TypeBuilder& RequiresInParent() {
        static_assert(std::is_base_of_v<Component, S>, "the required class is a component class");
        return AddRequirement({RequirementKind::InParent, {}, &TypeOf<S>()});
    }
    /// Scene files may only author an instance for which `rule` returns an empty text; the text it returns
    /// otherwise is the problem reported at the component. For mistakes that lose or corrupt stored data,
    /// which no single field's value shows.
    TypeBuilder& Requires(std::function<std::string(const T&)> rule) {
        if (mSkip)
            return *this;
        RequirementInfo requirement{RequirementKind::Rule, {}, nullptr};
        requirement.rule =
            std::make_shared<const InstanceRule>([rule = std::move(rule)](const Component& component) {
                return rule(static_cast<const T&>(component));
            });
        return AddRequirement(std::move(requirement));
    }
    TypeBuilder& Operation(std::string_view name, void (T::*method)()) {
        if (mSkip)
            return *this;
        mInfo.operations.push_back(
            {std::string(name), false, [method](void* self, int) { (static_cast<T*>(self)->*method)(); }});
        return *this;
    }
    TypeBuilder& Operation(std::string_view name, void (T::*method)(int)) {
        if (mSkip)
            return *this;
        mInfo.operations.push_back({std::string(name), true, [method](void* self, int argument) {
                                        (static_cast<T*>(self)->*method)(argument);
                                    }});
        return *this;
    }

private:
    TypeBuilder& AddRequirement(RequirementInfo requirement) {
        if (mSkip)
            return *this;
        mInfo.requirements.push_back(std::move(requirement));
        return *this;
    }
    template <class V>
    TypeBuilder& AddField(std::string_view name, V T::*member, bool isPublic) {
        if (mSkip)
            return *this;
        FieldInfo field;
        field.name = std::string(name);
        field.isPublic = isPublic;
        field.type = &FieldTypeOf<V>();
        field.member = std::make_shared<V T::*>(member);
        field.address = [](void* self, const FieldInfo& info) -> void* {
            const auto pointer = *static_cast<V T::*const*>(info.member.get());
            return &(static_cast<T*>(self)->*pointer);
        };
        mInfo.fields.push_back(std::move(field));
        return *this;
    }

    TypeInfo& mInfo;
    bool mSkip;
};

/// Registers class T under its simple and qualified names; calling it again returns the same entry.
template <class T>
TypeBuilder<T> Register(std::string_view name, std::string_view qualifiedName = {}) {
    TypeInfo& info = TypeOf<T>();
    const bool alreadyRegistered = info.registered;
    if (!alreadyRegistered) {
        info.name = std::string(name);
        info.qualifiedName = qualifiedName.empty() ? info.name : std::string(qualifiedName);
        TypeRegistry::Instance().Add(info);
    }
    return TypeBuilder<T>(info, alreadyRegistered);
}

/// Field visitor over a value of a registered class or record, inherited fields first.
/// `self` points to an instance of `type`.
void ForEachField(const TypeInfo& type, void* self,
                  const std::function<void(const FieldInfo&, void*)>& visit);

/// Calls `visit` for every reference held in the value, through records and lists at any depth.
void ForEachReference(const FieldType& type, void* value, const std::function<void(RefBase&)>& visit);

/// Every reference held in the authored fields of a live object.
void ForEachReferenceOf(Object& object, const std::function<void(RefBase&)>& visit);

/// Copies every registered field (public and authored private) from one object of a class to another.
void CopyFields(const TypeInfo& type, void* destination, const void* source);

}  // namespace platform
