/*
 * Turns a button's JSON entry into a component operation ready to run, and runs it on request.
 * Reading finds the target object, then the component type, then the operation within that type,
 * and last reads the argument as the kind the operation declares. Invoke builds on those checks:
 * it only searches for the component again and passes the stored argument on as it is.
 */
#include "platform/sceneio/ButtonCall.h"

#include "platform/sceneio/ButtonCallCodec.h"

namespace lc {

bool ButtonCall::Invoke() const {
    GameObject* o = target.get();
    if (!o || !operation) return false;
    // Searched anew on each call, since the component may have gone after loading; of two with the
    // same type, the first is called.
    for (const auto& c : o->components())
        if (c->typeInfo() == type) {
            // The stored call unpacks the argument with std::get, which throws on another type
            // than the declared one; ReadArgument stores exactly that type.
            operation->call(*c, argument);
            return true;
        }
    return false;
}

namespace {

OpArg ReadArgument(const nlohmann::json* j, ArgKind kind, LoadContext& ctx) {
    if (kind == ArgKind::None) {
        // A missing argument and an explicit null both count as none; any other value fails, even
        // an empty string.
        if (j && !j->is_null()) {
            ctx.Push("argument");
            ctx.Fail("no argument for this operation", *j);
        }
        return {};
    }
    // Fails before the push, so the error points at the call itself and not at a key that isn't
    // there.
    if (!j) ctx.FailMessage(std::string("missing \"argument\": the operation takes ") + ArgKindName(kind));
    ctx.Push("argument");
    OpArg out;
    switch (kind) {
        case ArgKind::Int: {
            int v = 0;
            FieldCodec<int>::Read(*j, v, ctx);
            out = v;
            break;
        }
        case ArgKind::Float: {
            float v = 0;
            FieldCodec<float>::Read(*j, v, ctx);
            // The variant takes the type of v: a 500 in the file becomes 500.0f here, not an int.
            out = v;
            break;
        }
        case ArgKind::Bool: {
            bool v = false;
            FieldCodec<bool>::Read(*j, v, ctx);
            out = v;
            break;
        }
        case ArgKind::String: {
            std::string v;
            FieldCodec<std::string>::Read(*j, v, ctx);
            out = v;
            break;
        }
        case ArgKind::None: break;
    }
    ctx.Pop();
    return out;
}

}  // namespace

void FieldCodec<ButtonCall>::Read(const nlohmann::json& j, ButtonCall& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object {\"target\", \"component\", \"operation\", \"argument\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "target" && k != "component" && k != "operation" && k != "argument") {
            ctx.Push(k);
            ctx.FailMessage("unknown key \"" + k + "\" (expected target, component, operation, argument)");
        }
    }
    auto need = [&](const char* key) -> std::string {
        // Checked first, as at() would throw the JSON library's own exception, without the place
        // in the file.
        if (!j.contains(key)) ctx.FailMessage(std::string("missing \"") + key + "\"");
        ctx.Push(key);
        std::string v;
        FieldCodec<std::string>::Read(j.at(key), v, ctx);
        ctx.Pop();
        return v;
    };
    const std::string targetPath = need("target");
    const std::string typeName = need("component");
    const std::string opName = need("operation");

    ctx.Push("target");
    GameObject& target = ctx.Resolve(targetPath);
    ctx.Pop();
    ctx.Push("component");
    const TypeInfo* type = Registry::Global().Find(typeName);
    if (!type) ctx.Fail("a registered component type", j.at("component"));
    bool present = false;
    for (const auto& c : target.components()) present = present || c->typeInfo() == type;
    if (!present) ctx.FailMessage("the object \"" + targetPath + "\" has no " + typeName);
    ctx.Pop();
    ctx.Push("operation");
    const OperationInfo* op = type->FindOperation(opName);
    if (!op) ctx.Fail("an operation of " + typeName, j.at("operation"));
    ctx.Pop();

    const auto arg = j.find("argument");
    // Nothing in out changes until the argument has been read too, so a failed read leaves it as
    // it was.
    out.argument = ReadArgument(arg == j.end() ? nullptr : &*arg, op->arg, ctx);
    out.target.Reset(&target);
    out.type = type;
    out.operation = op;
}

}  // namespace lc
