/*
 * Exposes the HTTP, logging, stream, socket and coroutine classes to Lua. AddNetScriptBindings
 * registers BindNet under "net"; BindNet takes a binding registry and runs one Bind function per
 * group, each describing its classes through ClassBuilder. Small adapters bridge the two sides:
 * Convert<HttpParam> turns tables into request fields, ToRef wraps request handles, and the
 * handler makers turn script functions into native callbacks whose script failures become C++
 * exceptions. Connections take a path of their own: NewNetwork works on the Lua stack by hand and
 * stores each one in the Lua registry, which decides its lifetime.
 */
#include "src/net/NetBindings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "src/net/BraskTcpNetwork.h"
#include "src/net/CoroutineRunner.h"
#include "src/net/GameHttpTool.h"
#include "src/net/HttpHandle.h"
#include "src/net/HttpParam.h"
#include "src/net/HttpSender.h"
#include "src/net/LoggerHelper.h"
#include "src/net/StreamBuffer.h"
#include "src/net/StreamBufferPool.h"
#include "engine/script/ClassBuilder.h"
#include "src/base/BaseBindings.h"
#include "engine/script/ScriptBindings.h"

// A request's fields from a script: an HttpParam object, or a table of string keys to numbers, booleans and
// strings (taken in key order, since a table has no order of its own).
namespace eng::bind {
using thimbra::HttpParam;
using thimbra::ToText;
template <>
struct Convert<HttpParam> {
    // Looks only at the kind of value. A table with a bad key or field passes here and raises its
    // error in Get.
    static bool Is(lua_State* state, int index) {
        return lua_istable(state, index) || BindingRegistry::ToPointer(state, index, ClassOf<HttpParam>(state));
    }
    static HttpParam Get(lua_State* state, int index) {
        if (!lua_istable(state, index)) {
            void* pointer = BindingRegistry::ToPointer(state, index, ClassOf<HttpParam>(state));
            if (!pointer) RaiseWrongType(state, index, "HttpParam or table");
            return *static_cast<const HttpParam*>(pointer);
        }
        // The loop below pushes keys and values, which would shift what a negative index refers
        // to, so the index is made absolute first.
        index = lua_absindex(state, index);
        std::vector<std::pair<std::string, std::string>> fields;
        for (lua_pushnil(state); lua_next(state, index); lua_pop(state, 1)) {
            // The type is tested before lua_tostring touches the key: on a number key that call
            // would change the key to a string in place and confuse lua_next.
            if (lua_type(state, -2) != LUA_TSTRING) luaL_error(state, "HttpParam: a field key must be a string, not %s", luaL_typename(state, -2));
            fields.emplace_back(lua_tostring(state, -2), FieldText(state, lua_tostring(state, -2)));
        }
        // Orders the fields by key, so {b=1, a=2} always sets "a" before "b", whatever order
        // lua_next gave. Keys in a table are unique, so the values never decide the order.
        std::sort(fields.begin(), fields.end());
        HttpParam param;
        for (const auto& [key, value] : fields) param.Set(key, value);
        return param;
    }
    static void Push(lua_State* state, const HttpParam& param) {
        // Constructs the copy directly in storage that the registry hands out, so the script's
        // object is independent of `param`.
        new (BindingRegistry::Of(state).PushOwned(state, ClassOf<HttpParam>(state))) HttpParam(param);
    }
    static std::string Name(const BindingRegistry&) { return "HttpParam or table"; }

private:
    // The value on top of the stack in the text form a native caller's value would have.
    static std::string FieldText(lua_State* state, const char* key) {
        switch (lua_type(state, -1)) {
        // lua_toboolean returns an int; the comparison makes it a bool, so that the bool form of
        // ToText is chosen and not an integer one.
        case LUA_TBOOLEAN: return ToText(lua_toboolean(state, -1) != 0);
        case LUA_TSTRING: return lua_tostring(state, -1);
        case LUA_TNUMBER:
            // Lua keeps integers and floats apart: 3 takes this branch as a long long, while 3.0
            // goes on to the next line as a double.
            if (lua_isinteger(state, -1)) return ToText(static_cast<long long>(lua_tointeger(state, -1)));
            return ToText(static_cast<double>(lua_tonumber(state, -1)));
        default:
            luaL_error(state, "HttpParam: field '%s' is %s; expected a number, boolean or string", key, luaL_typename(state, -1));
            // Not reached, since luaL_error does not return; it only satisfies the function's
            // return type.
            return {};
        }
    }
};
}  // namespace eng::bind

namespace thimbra {

namespace {

using eng::bind::ClassBuilder;

// A request handle as the scripts hold it: shared with the queue, so it stays valid after completion.
struct HttpHandleRef {
    std::shared_ptr<HttpHandle> handle;
};

// A null handle becomes an empty optional, which a script sees as nil, so an HttpHandleRef made
// here never holds a null pointer and the bound accessors can dereference it directly.
std::optional<HttpHandleRef> ToRef(std::shared_ptr<HttpHandle> handle) {
    if (!handle) return std::nullopt;
    return HttpHandleRef{std::move(handle)};
}

void BindHttp(eng::bind::BindingRegistry& registry) {
    ClassBuilder<HttpParam>(registry, "HttpParam")
        .Constructor<>()
        .Method("Set", [](HttpParam& p, const std::string& key, const std::string& value) { p.Set(key, value); })
        .Method("Set", [](HttpParam& p, const std::string& key, long long value) { p.Set(key, value); })
        .Method("Set", [](HttpParam& p, const std::string& key, double value) { p.Set(key, value); })
        .Method("Set", [](HttpParam& p, const std::string& key, bool value) { p.Set(key, value); })
        .Method("Get", &HttpParam::Get)
        .Method("Contains", &HttpParam::Contains)
        .Property("Count", &HttpParam::Size);
    // One request may be wrapped in several script objects, because each conversion makes a new
    // HttpHandleRef. The __eq operator therefore compares the shared pointers, so two wrappers of
    // the same request are equal.
    ClassBuilder<HttpHandleRef>(registry, "HttpHandle")
        .Constant("kSuccess", HttpHandle::kSuccess)
        .Constant("kFailure", HttpHandle::kFailure)
        .Constant("kNotSent", HttpHandle::kNotSent)
        .Property("ID", [](const HttpHandleRef& r) { return r.handle->ID(); })
        .Property("Url", [](const HttpHandleRef& r) { return r.handle->Url(); })
        .Property("Body", [](const HttpHandleRef& r) { return r.handle->Body(); })
        .Method("Abort", [](const HttpHandleRef& r) { r.handle->Abort(); })
        .Operator("__eq", [](const HttpHandleRef& a, const HttpHandleRef& b) { return a.handle == b.handle; });
    using Param = std::optional<HttpParam>;
    using Callback = HttpHandle::Callback;
    ClassBuilder<HttpSender>(registry, "HttpSender")
        .Base<eng::Component>()
        .StaticProperty("instance", []() -> HttpSender& { return HttpSender::instance(); })
        .Constant("DefaultTimeout", HttpSender::DefaultTimeout)
        .Method("Post", [](HttpSender& s, std::string url, Param param, Callback callback) {
            return ToRef(s.Post(std::move(url), std::move(param), std::move(callback)));
        })
        .Method("PostTimeout", [](HttpSender& s, std::string url, Param param, int timeout, Callback callback) {
            return ToRef(s.PostTimeout(std::move(url), std::move(param), timeout, std::move(callback)));
        })
        .Method("Remove", [](HttpSender& s, const HttpHandleRef& r) { s.Remove(*r.handle); })
        .Property("_handles", [](const HttpSender& s) {
            // A new list is built on each read: changing it in a script does not change the
            // sender's own list, but its entries share the live handles.
            std::vector<HttpHandleRef> handles;
            for (const auto& handle : s.Handles()) handles.push_back({handle});
            return handles;
        });
    // An HttpParam object is signed in place, as for native callers; a table is a copy.
    ClassBuilder<GameHttpTool>(registry, "GameHttpTool")
        .StaticFunction("Init", &GameHttpTool::Init)
        .StaticFunction("GamePost", [](const std::string& cmd, HttpParam& param, Callback callback) {
            // Passes the address of the script's own object. The Param form below can take an
            // HttpParam object too, but would give GamePost a copy, and the script would not see
            // the signed fields.
            return ToRef(GameHttpTool::GamePost(cmd, &param, std::move(callback)));
        })
        .StaticFunction("GamePost", [](const std::string& cmd, Param param, Callback callback) {
            // For nil the tool gets a null pointer; otherwise it gets the address of the local
            // copy, which lives only until this call returns.
            return ToRef(GameHttpTool::GamePost(cmd, param ? &*param : nullptr, std::move(callback)));
        })
        .StaticFunction("GamePostTimeout", [](const std::string& cmd, HttpParam& param, int timeout, Callback callback) {
            return ToRef(GameHttpTool::GamePostTimeout(cmd, &param, timeout, std::move(callback)));
        })
        .StaticFunction("GamePostTimeout", [](const std::string& cmd, Param param, int timeout, Callback callback) {
            return ToRef(GameHttpTool::GamePostTimeout(cmd, param ? &*param : nullptr, timeout, std::move(callback)));
        })
        .StaticFunction("CalcSign", [](const HttpParam& param) { return GameHttpTool::CalcSign(param); })
        .StaticProperty("Host", [] { return GameHttpTool::Host(); });
}

// LoggerHelper.LOG_TYPE.LOG / LOG_ERR: the entry kinds, as a table inside the class table.
void AddLogTypeTable(eng::bind::BindingRegistry& registry) {
    lua_State* state = registry.State();
    // Fetches the class table through its registry reference. LoggerHelper must already be bound,
    // or Find has no entry for it; that is why BindLogging calls this after its ClassBuilder
    // chain.
    lua_rawgeti(state, LUA_REGISTRYINDEX, registry.Find(typeid(LoggerHelper))->classTableRef);
    lua_pushstring(state, "LOG_TYPE");
    lua_createtable(state, 0, 2);
    // The new table is on top of the stack here. Each Push puts a value above it, and lua_setfield
    // at -2 stores and pops that value, leaving the table on top again.
    eng::bind::Push(state, LoggerHelper::LOG_TYPE::LOG);
    lua_setfield(state, -2, "LOG");
    eng::bind::Push(state, LoggerHelper::LOG_TYPE::LOG_ERR);
    lua_setfield(state, -2, "LOG_ERR");
    lua_rawset(state, -3);  // raw: the class table's own assignment hook takes static properties only
    lua_pop(state, 1);
}

void BindLogging(eng::bind::BindingRegistry& registry) {
    ClassBuilder<LoggerHelper>(registry, "LoggerHelper")
        .Base<eng::Component>()
        .StaticProperty("Instance", []() -> LoggerHelper& { return LoggerHelper::Instance(); })
        .StaticFunction("Startup", &LoggerHelper::Startup)
        .StaticFunction("LogToMainThread", &LoggerHelper::LogToMainThread)
        .StaticFunction("CheckReport", &LoggerHelper::CheckReport)
        .Method("Dispose", &LoggerHelper::Dispose)
        .Property("IsReporting", &LoggerHelper::IsReporting);
    AddLogTypeTable(registry);
}

void BindStreams(eng::bind::BindingRegistry& registry) {
    // The object is taken by reference throughout: a buffer has no empty state to copy into.
    ClassBuilder<StreamBuffer>(registry, "StreamBuffer")
        .Constructor<int, bool, bool>()
        .Property("size", [](StreamBuffer& b) { return b.size(); })
        .Method("GetBuffer", [](StreamBuffer& b) {
            const auto bytes = b.GetBuffer();
            // The script receives its own copy of the bytes; changes to it do not reach the
            // stream's buffer.
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        })
        .Property("CanWrite", [](StreamBuffer& b) { return b.CanWrite(); })
        .Property("CanRead", [](StreamBuffer& b) { return b.CanRead(); })
        .Method("SetMode", &StreamBuffer::SetMode)
        .Property("Position", [](StreamBuffer& b) { return b.Position(); }, &StreamBuffer::SetPosition)
        .Method("ResetStream", &StreamBuffer::ResetStream)
        .Method("ClearBuffer", &StreamBuffer::ClearBuffer)
        .Method("ReadInt32", &StreamBuffer::ReadInt32)
        .Method("ReadBytes", [](StreamBuffer& b, int count) {
            // Must come before the cast: -1 as a std::size_t would be the largest possible size,
            // and the vector could not be allocated. A count of 0 is allowed and gives an empty
            // result.
            if (count < 0) throw std::out_of_range("ReadBytes: the count must not be negative");
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
            b.ReadBytes(bytes);
            return bytes;
        });
    // The scripts hold buffers by value, so a stream they take is a copy and the one they return is pooled
    // as a copy.
    ClassBuilder<StreamBufferPool>(registry, "StreamBufferPool")
        .Constant("kMaxPooledBuffers", StreamBufferPool::kMaxPooledBuffers)
        .StaticFunction("GetStream", [](int size, bool canWrite, bool canRead) {
            return *StreamBufferPool::GetStream(size, canWrite, canRead);
        })
        .StaticFunction("RecycleStream", [](StreamBuffer& stream) {
            // RecycleStream takes ownership through a unique_ptr, while `stream` still belongs to
            // the script environment. Handing over a new copy avoids two owners of one object.
            StreamBufferPool::RecycleStream(std::make_unique<StreamBuffer>(stream));
        })
        .StaticFunction("GetBuffer", &StreamBufferPool::GetBuffer)
        .StaticFunction("RecycleBuffer", &StreamBufferPool::RecycleBuffer)
        .StaticFunction("Clear", &StreamBufferPool::Clear)
        .StaticFunction("PooledBufferCount", &StreamBufferPool::PooledBufferCount)
        .StaticFunction("PooledStreamCount", &StreamBufferPool::PooledStreamCount);
}

// A handler from a script (or nil to clear it). It runs on the main thread, inside UpdateNetwork; a failing
// one is reported there like a failing native handler.
NetworkEventHandler EventHandlerFrom(const std::optional<eng::bind::FunctionRef>& function) {
    // nil arrives as an empty optional and becomes an empty std::function, which is what clears
    // the handler on the native side.
    if (!function) return {};
    // The function reference is captured by value, so the handler keeps its own and does not
    // depend on the optional that the setter received.
    return [function = *function](BraskNetworkBase& sender, int result, const std::string& msg) {
        // Scripts get the sender as the concrete class, which has the inherited members as well.
        // The cast yields null for a sender of another derived type.
        auto* network = dynamic_cast<BraskTcpNetwork*>(&sender);
        // TryCall returns the script's failure as a value; throwing it here turns it into an
        // ordinary C++ exception for the native caller.
        if (auto failure = eng::bind::TryCall(function, network, result, msg)) throw std::runtime_error(failure->message);
    };
}

PackageHandler PackageHandlerFrom(const std::optional<eng::bind::FunctionRef>& function) {
    if (!function) return {};
    return [function = *function](std::span<const std::uint8_t> package) {
        // The span only views bytes owned elsewhere, so they are copied before the script gets
        // them and may keep them.
        const std::vector<std::uint8_t> bytes(package.begin(), package.end());
        if (auto failure = eng::bind::TryCall(function, bytes)) throw std::runtime_error(failure->message);
    };
}

// The runner's waits that a script can name: a frame (nil) or seconds of game time. The callback runs inside
// the routine; a failing one ends it with the script's error.
void BindCoroutineRunner(eng::bind::BindingRegistry& registry) {
    // Shared by both kinds of wait below. The function is moved into the returned closure, which
    // keeps it referenced for as long as the routine holds the callback.
    const auto callbackFrom = [](eng::bind::FunctionRef function) {
        return [function = std::move(function)] {
            if (auto failure = eng::bind::TryCall(function)) throw std::runtime_error(failure->message);
        };
    };
    eng::bind::ClassBuilder<CoroutineRunner>(registry, "CoroutineRunner")
        .Base<eng::Component>()
        .Method("YieldAndCallback",
                [callbackFrom](CoroutineRunner& runner, std::optional<float> seconds, eng::bind::FunctionRef callback) {
                    // Only nil selects the frame wait. A value of 0 is present in the optional, so
                    // it takes the other branch as a wait of zero seconds.
                    if (!seconds) return runner.YieldAndCallback(nullptr, callbackFrom(std::move(callback)));
                    return runner.YieldAndCallback(eng::Seconds{*seconds}, callbackFrom(std::move(callback)));
                });
}

// The class table that carries the connection states.
struct SockStatNames {};

// Key of the connection list in the Lua registry. Each Lua state has its own registry, so each
// environment keeps a separate list.
constexpr const char* kNetworksKey = "thimbra.BraskTcpNetworks";

// Finalizer of the userdata made in NewNetwork. The userdata holds a pointer, not the object
// itself; a null pointer is allowed, since deleting null does nothing.
int DeleteNetwork(lua_State* state) {
    auto** network = static_cast<BraskTcpNetwork**>(lua_touserdata(state, 1));
    delete *network;
    *network = nullptr;
    return 0;
}

// BraskTcpNetwork(maxBytesOnceSent, maxReceiveBuffer). The environment owns the connections its scripts
// make (a finalized userdata kept in the registry), so each one is closed and its threads joined when the
// environment closes, and a script's handle never outlives it.
int NewNetwork(lua_State* state) {
    // A plain Lua C function gets its arguments unchecked, so the number and kind of them are
    // tested here before any conversion. The error text lists what was given, joined by commas.
    if (lua_gettop(state) != 2 || !eng::bind::Convert<int>::Is(state, 1) || !eng::bind::Convert<int>::Is(state, 2)) {
        std::string given;
        for (int i = 1; i <= lua_gettop(state); ++i) given += (i > 1 ? ", " : "") + eng::bind::DescribeValue(state, i);
        return luaL_error(state, "BraskTcpNetwork.New: no parameter list takes (%s); it takes (integer, integer)",
                          given.c_str());
    }
    const int maxBytesOnceSent = eng::bind::Convert<int>::Get(state, 1);
    const int maxReceiveBuffer = eng::bind::Convert<int>::Get(state, 2);
    // Integers of the wrong range pass the first test and stop here: (0, 4096) raises the error
    // with "got 0, 4096". Nothing has been created at this point.
    if (maxBytesOnceSent <= 0 || maxReceiveBuffer <= 0) {
        return luaL_error(state, "BraskTcpNetwork.New: both sizes must be positive (got %d, %d)", maxBytesOnceSent,
                          maxReceiveBuffer);
    }
    // On the first connection the field is nil: it is popped, and a new table is stored.
    // lua_setfield consumes one reference, so the table is pushed twice to leave it on the stack,
    // as in the case where it already existed.
    if (lua_getfield(state, LUA_REGISTRYINDEX, kNetworksKey) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, kNetworksKey);
    }
    auto** slot = static_cast<BraskTcpNetwork**>(lua_newuserdata(state, sizeof(BraskTcpNetwork*)));
    *slot = nullptr;
    // The order matters. The slot is null and the metatable is attached before the connection is
    // constructed, so the finalizer is in place for it, and finds null if construction throws.
    // "__gc" has to be in the metatable before lua_setmetatable, because Lua marks a value for
    // finalization at that moment.
    lua_createtable(state, 0, 1);
    lua_pushcfunction(state, &DeleteNetwork);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    *slot = new BraskTcpNetwork(maxBytesOnceSent, maxReceiveBuffer);
    // Appends the userdata to the list below it on the stack: the first connection gets index 1,
    // the third index 3. This reference keeps it from being collected when the script drops its
    // handle.
    lua_rawseti(state, -2, static_cast<lua_Integer>(lua_rawlen(state, -2) + 1));
    lua_pop(state, 1);
    // The script gets a handle to the connection, not the owning userdata, which stays in the
    // registry.
    eng::bind::Convert<BraskTcpNetwork*>::Push(state, *slot);
    return 1;
}

void BindTcp(eng::bind::BindingRegistry& registry) {
    ClassBuilder<ESocketError>(registry, "ESocketError")
        .Constant("NORMAL", ESocketError::NORMAL)
        .Constant("ERROR_1", ESocketError::ERROR_1)
        .Constant("ERROR_2", ESocketError::ERROR_2)
        .Constant("ERROR_3", ESocketError::ERROR_3)
        .Constant("ERROR_4", ESocketError::ERROR_4)
        .Constant("ERROR_5", ESocketError::ERROR_5);
    ClassBuilder<SockStatNames>(registry, "SOCKSTAT")
        .Constant("CLOSED", SOCKSTAT::CLOSED)
        .Constant("CONNECTING", SOCKSTAT::CONNECTING)
        .Constant("CONNECTED", SOCKSTAT::CONNECTED);
    using Handler = std::optional<eng::bind::FunctionRef>;
    // Getter shared by the three handler properties; it ignores the object and returns an empty
    // optional.
    const auto noHandler = [](const BraskNetworkBase&) { return Handler(); };
    ClassBuilder<BraskNetworkBase>(registry, "BraskNetworkBase")
        .Method("SetHostPort", &BraskNetworkBase::SetHostPort)
        .Method("Connect", &BraskNetworkBase::Connect)
        .Method("Close", &BraskNetworkBase::Close)
        .Method("Dispose", &BraskNetworkBase::Dispose)
        .Method("IsConnect", &BraskNetworkBase::IsConnect)
        .Property("Status", &BraskNetworkBase::Status)
        .Method("UpdateNetwork", &BraskNetworkBase::UpdateNetwork)
        .Method("SendMessage", &BraskNetworkBase::SendMessage)
        .Method("StartAllThread", &BraskNetworkBase::StartAllThread)
        .Method("StopAllThread", &BraskNetworkBase::StopAllThread)
        // The handlers are set by assignment (a function, or nil to clear); the native side keeps no script
        // value to hand back, so reading one gives nil.
        .Property("OnConnect", noHandler, [](BraskNetworkBase& n, const Handler& f) { n.SetOnConnect(EventHandlerFrom(f)); })
        .Property("OnClosed", noHandler, [](BraskNetworkBase& n, const Handler& f) { n.SetOnClosed(EventHandlerFrom(f)); })
        .Property("ReceivePkgHandle", noHandler,
                  [](BraskNetworkBase& n, const Handler& f) { n.ReceivePkgHandle = PackageHandlerFrom(f); })
        .Property("Ip", &BraskNetworkBase::Ip)
        .Property("Port", &BraskNetworkBase::Port)
        .Property("MaxBytesOnceSent", &BraskNetworkBase::MaxBytesOnceSent)
        .Property("MaxReceiveBuffer", &BraskNetworkBase::MaxReceiveBuffer);
    ClassBuilder<BraskTcpNetwork>(registry, "BraskTcpNetwork")
        .Base<BraskNetworkBase>()
        .RawStaticFunction("New", &NewNetwork, "(integer, integer)");
}

}  // namespace

// Runs with one registry and fills it group by group; a new group of net classes needs its call
// here.
void BindNet(eng::bind::BindingRegistry& registry) {
    BindHttp(registry);
    BindLogging(registry);
    BindStreams(registry);
    BindTcp(registry);
    BindCoroutineRunner(registry);
}

// Adds the base group ahead of "net", so a caller needs only this one call for both. BindNet is
// passed as a function and is not run by this line itself.
void AddNetScriptBindings() {
    AddBaseScriptBindings();
    eng::bind::ScriptBindings::Add("net", BindNet);
}

}  // namespace thimbra
