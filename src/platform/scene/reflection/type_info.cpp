/*
 * Walks class descriptions to find members by name, call operations, and visit or copy fields
 * through untyped pointers; it also walks object trees in depth-first order. Lookups by name climb
 * from the given class towards its root, so the most derived match wins, while field visits,
 * copies and requirement lists start at the root. A walk that carries an object pointer converts
 * it with `toBase` at each step up, because a base part may lie at a different address. The
 * registry holds pointers to descriptions, not copies.
 */
#include "platform/scene/reflection/type_info.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace platform {

namespace {

// Explicit stack: authored trees may nest far deeper than is comfortable to recurse.
void VisitPending(std::vector<const GameObject*> pending,
                  const std::function<void(const GameObject&)>& visit) {
    while (!pending.empty()) {
        // The stack holds plain pointers, so `visit` must not destroy objects still waiting on it.
        const GameObject* object = pending.back();
        pending.pop_back();
        visit(*object);
        const auto& children = object->Children();
        // Pushed last to first because the back is popped next: for a root with children B and C,
        // C goes in before B, so B and its whole subtree are visited before C.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(child->get());
    }
}

}  // namespace

void ForEachObjectIn(std::span<GameObject* const> roots,
                     const std::function<void(const GameObject&)>& visit) {
    // Reversed for the same reason: roots {A, B} are stacked as {B, A}, and A comes off first.
    VisitPending({roots.rbegin(), roots.rend()}, visit);
}

void ForEachObjectIn(const GameObject& root, const std::function<void(const GameObject&)>& visit) {
    VisitPending({&root}, visit);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        // Comparing addresses is enough, since `TypeOf` keeps a single description per class.
        if (type == &other)
            return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName, bool includePrivate) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const FieldInfo& field : type->fields) {
            // A private match does not end the search when private fields are excluded; a public
            // field of that name on a base can still be found. The result points into `fields`, so
            // adding a field to that class later may invalidate it.
            if (field.name == fieldName && (field.isPublic || includePrivate))
                return &field;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName, bool takesInt) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const OperationInfo& operation : type->operations) {
            if (operation.name == operationName && operation.takesInt == takesInt)
                return &operation;
        }
    }
    return nullptr;
}

bool CallOperation(Object& target, std::string_view name, bool takesInt, int argument) {
    // The operation may be declared on a base class; its call expects a pointer to that class.
    const TypeInfo* type = &target.GetType();
    // Without this conversion there is no pointer that the operations' `static_cast` could accept.
    if (!type->fromObject)
        return false;
    void* self = type->fromObject(&target);
    while (type) {
        for (const OperationInfo& operation : type->operations) {
            if (operation.name == name && operation.takesInt == takesInt) {
                operation.call(self, argument);
                return true;
            }
        }
        // Stops rather than trying base operations with a pointer that cannot be adjusted to the
        // base class.
        if (!type->base || !type->toBase)
            break;
        self = type->toBase(self);
        type = type->base;
    }
    return false;
}

std::vector<const RequirementInfo*> TypeInfo::AllRequirements() const {
    std::vector<const TypeInfo*> lineage;
    for (const TypeInfo* type = this; type; type = type->base)
        lineage.push_back(type);
    std::vector<const RequirementInfo*> all;
    // A subclass restating its base's rule would otherwise report the same problem twice.
    for (auto type = lineage.rbegin(); type != lineage.rend(); ++type) {
        for (const RequirementInfo& requirement : (*type)->requirements) {
            // Compares whole rules, so the same field with another severity stays a separate
            // entry. Of equal rules the one nearest the root is kept.
            const auto same = [&](const RequirementInfo* known) { return *known == requirement; };
            if (std::none_of(all.begin(), all.end(), same))
                all.push_back(&requirement);
        }
    }
    return all;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo& type) {
    if (type.registered)
        return;
    type.registered = true;
    mTypes.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* type : mTypes) {
        // When classes share a simple name, the one registered first is returned.
        if (type->name == name || type->qualifiedName == name)
            return type;
    }
    return nullptr;
}

namespace {

// Base classes first, so serialised members follow declaration order from the root of the hierarchy.
void ForEachFieldFrom(const TypeInfo& type, void* self,
                      const std::function<void(const FieldInfo&, void*)>& visit) {
    if (type.base && type.toBase)
        ForEachFieldFrom(*type.base, type.toBase(self), visit);
    for (const FieldInfo& field : type.fields)
        visit(field, field.address(self, field));
}

}  // namespace

void ForEachField(const TypeInfo& type, void* self,
                  const std::function<void(const FieldInfo&, void*)>& visit) {
    ForEachFieldFrom(type, self, visit);
}

void ForEachReference(const FieldType& type, void* value, const std::function<void(RefBase&)>& visit) {
    switch (type.kind) {
        case FieldKind::Reference:
            visit(*static_cast<RefBase*>(value));
            break;
        case FieldKind::List: {
            // Lists of plain values such as ints are skipped without touching their elements.
            const FieldKind elementKind = type.element->kind;
            if (elementKind != FieldKind::Reference && elementKind != FieldKind::List &&
                elementKind != FieldKind::Record) {
                break;
            }
            // Read once, so `visit` must not resize the list.
            const size_t size = type.listSize(value);
            for (size_t i = 0; i < size; ++i)
                ForEachReference(*type.element, type.listAt(value, i), visit);
            break;
        }
        case FieldKind::Record:
            ForEachField(*type.target, value, [&](const FieldInfo& field, void* address) {
                ForEachReference(*field.type, address, visit);
            });
            break;
        default:
            break;
    }
}

void ForEachReferenceOf(Object& object, const std::function<void(RefBase&)>& visit) {
    const TypeInfo& type = object.GetType();
    if (!type.fromObject)
        return;
    ForEachField(type, type.fromObject(&object), [&](const FieldInfo& field, void* address) {
        ForEachReference(*field.type, address, visit);
    });
}

void CopyFields(const TypeInfo& type, void* destination, const void* source) {
    if (type.base && type.toBase) {
        // The `const_cast` is there because `toBase` and `address` take mutable pointers; the
        // source is then handed to `copy` as const.
        CopyFields(*type.base, type.toBase(destination), type.toBase(const_cast<void*>(source)));
    }
    for (const FieldInfo& field : type.fields) {
        field.type->copy(field.address(destination, field), field.address(const_cast<void*>(source), field));
    }
}

}  // namespace platform
