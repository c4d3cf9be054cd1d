#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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
class GameObject;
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
    True,     ///< the named bool field is true
    Below,    ///< the named reference field, when set, names the component's own object or a descendant
    UniqueName,  ///< no other instance of the stating class has the same object name within the same
                 ///< nearest object above that `bounds` accepts (no `bounds`: within the whole file)
    Tag,         ///< every object tagged `field` carries the stating class (`onObjectOnly`) or has it above
    Check        ///< the class's own check finds nothing wrong with the authored instance
};

/// Whether a broken rule stops the file (a refusal) or is only reported by `oilport check` (a warning). A
/// warning is an authoring choice a small scene may make on purpose; anything that would crash or lose
/// stored data is a refusal.
enum class RuleSeverity { Refusal, Warning };

/// One thing a class's own check found: where, as a JSON path below the component's ("fields/initialPos";
/// empty for the component itself), and what is wrong, naming the class.
struct RuleFinding {
    std::string at;
    std::string message;
};

/// What a class's own check may look at besides the component itself: the dormant trees of the file, their
/// fields read and their references wired. Observers for the call only.
struct RuleScope {
    /// The roots of the tree the component is written in: the scene's, or its template's own root.
    std::span<GameObject* const> roots;
    /// The scene's roots, also for a component in a template (empty for a library file).
    std::span<GameObject* const> sceneRoots;
    bool inTemplate = false;
    /// The template of that path the file or its libraries hold, or none; unset where nothing is known.
    std::function<const GameObject*(std::string_view path)> findTemplate;
};

/// Calls `visit` on every object of the trees under `roots`, each root first, then its children in order.
void ForEachObjectIn(std::span<GameObject* const> roots, const std::function<void(const GameObject&)>& visit);
/// The same for the tree under one object.
void ForEachObjectIn(const GameObject& root, const std::function<void(const GameObject&)>& visit);

/// A class's own check: appends what is wrong with `component` to `findings`, nothing when it is sound.
using RuleCheck = std::function<void(const Component& component, const RuleScope& scope,
                                     std::vector<RuleFinding>& findings)>;

/// One rule of a class, checked on every authored instance before a scene file builds anything.
struct RequirementInfo {
    RequirementKind kind = RequirementKind::Field;
    std::string field;  ///< Field, Entries, True, Below: the field's name; Tag: the tag; UniqueName: the
                        ///< bool field that must be true for an instance to take part (empty: all do)
    const TypeInfo* required =
        nullptr;       ///< OnObject, InParent, Entries: the class wanted (a subclass also does)
    size_t count = 0;  ///< Entries: how many set entries the list needs at least
    /// UniqueName: whether a component makes its object the space names must be unique in, and what such an
    /// object is called in messages ("building").
    bool (*bounds)(const Component& component) = nullptr;
    std::string boundName;
    RuleSeverity severity = RuleSeverity::Refusal;
    bool onObjectOnly = false;  ///< Tag: on the tagged object itself, not above it
    /// Check: the function (shared, so rules compare by identity), and what it checks in a few words.
    std::shared_ptr<const RuleCheck> check;
    std::string what;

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
        return AddRequirement(MakeRule(RequirementKind::Field, fieldName));
    }
    /// Scene files must give list field `fieldName` at least `count` set entries: references that are not
    /// null, or records (which are always set). For fixed-size lists the code indexes without a check.
    TypeBuilder& RequiresEntries(std::string_view fieldName, size_t count) {
        if (mSkip)
            return *this;
        return AddRequirement(MakeRule(RequirementKind::Entries, fieldName, nullptr, count));
    }
    /// The same, and every set entry names an object (or a component of one) that also carries a C (or a
    /// subclass of C).
    template <class C>
    TypeBuilder& RequiresEntries(std::string_view fieldName, size_t count) {
        static_assert(std::is_base_of_v<Component, C>, "the required class is a component class");
        return AddRequirement(MakeRule(RequirementKind::Entries, fieldName, &TypeOf<C>(), count));
    }
    /// Scene files may only put this component on an object that also carries an S (or a subclass of S).
    template <class S>
    TypeBuilder& RequiresOnObject() {
        static_assert(std::is_base_of_v<Component, S>, "the required class is a component class");
        return AddRequirement(MakeRule(RequirementKind::OnObject, {}, &TypeOf<S>()));
    }
    /// Scene files may only put this component where its object or an ancestor in the same tree (the
    /// scene's, or the template's own) carries an S (or a subclass of S).
    template <class S>
    TypeBuilder& RequiresInParent(RuleSeverity severity = RuleSeverity::Refusal) {
        static_assert(std::is_base_of_v<Component, S>, "the required class is a component class");
        RequirementInfo rule = MakeRule(RequirementKind::InParent, {}, &TypeOf<S>());
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// Scene files must set bool field `fieldName` true on every instance.
    TypeBuilder& RequiresTrue(std::string_view fieldName, RuleSeverity severity) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::True, fieldName);
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// Reference field `fieldName`, when set, must name the component's own object or one below it: code
    /// that is handed the referred object looks for this component above it.
    TypeBuilder& RequiresBelow(std::string_view fieldName, RuleSeverity severity) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::Below, fieldName);
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// No two instances of T (or of its subclasses) on objects of the same name within the same nearest
    /// object carrying an S (a class or an interface; the object's own included): their stored values are
    /// keyed by that name. Objects with no S above share one space. `boundName` names an S in messages.
    /// With `onlyWhen`, only instances whose bool field of that name is true store, and take part.
    template <class S>
    TypeBuilder& RequiresUniqueNameWithin(std::string_view boundName, RuleSeverity severity,
                                          std::string_view onlyWhen = {}) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::UniqueName, onlyWhen);
        rule.bounds = [](const Component& component) {
            return dynamic_cast<const S*>(&component) != nullptr;
        };
        rule.boundName = std::string(boundName);
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// The same across the whole file: the stored values are keyed by the bare object name.
    TypeBuilder& RequiresUniqueName(RuleSeverity severity) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::UniqueName);
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// Every object the file tags `tag` must carry a T itself (`onObjectOnly`) or have one on an ancestor:
    /// what finds the object by its tag goes to that T.
    TypeBuilder& OwnsTag(std::string_view tag, bool onObjectOnly, RuleSeverity severity) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::Tag, tag);
        rule.onObjectOnly = onObjectOnly;
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// A rule no other kind can say: `check` looks at the instance and the file's trees. `what` says in a
    /// few words what it checks.
    TypeBuilder& RequiresCheck(std::string_view what, RuleCheck check, RuleSeverity severity) {
        if (mSkip)
            return *this;
        RequirementInfo rule = MakeRule(RequirementKind::Check);
        rule.check = std::make_shared<const RuleCheck>(std::move(check));
        rule.what = std::string(what);
        rule.severity = severity;
        return AddRequirement(std::move(rule));
    }
    /// Scene files may only author an instance for which `rule` returns an empty text; the text it returns
    /// otherwise is the problem reported at the component. For mistakes that lose or corrupt stored data,
    /// which no single field's value shows.
    TypeBuilder& Requires(std::function<std::string(const T&)> rule) {
        return RequiresCheck(
            "a rule on the instance's values",
            [rule = std::move(rule)](const Component& component, const RuleScope&,
                                     std::vector<RuleFinding>& findings) {
                if (std::string broken = rule(static_cast<const T&>(component)); !broken.empty())
                    findings.push_back({"", std::move(broken)});
            },
            RuleSeverity::Refusal);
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
    static RequirementInfo MakeRule(RequirementKind kind, std::string_view field = {},
                                    const TypeInfo* required = nullptr, size_t count = 0) {
        RequirementInfo rule;
        rule.kind = kind;
        rule.field = std::string(field);
        rule.required = required;
        rule.count = count;
        return rule;
    }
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
