/*
 * Makes the base helper classes callable from scripts. AddBaseScriptBindings adds the engine's
 * bindings and then hands over BindLaunchHelpers, which passes one registry through three groups:
 * file and path functions, small helpers, and binary writing. Each group ties script-side names to
 * C++ functions through ClassBuilder. Where a function has several parameter lists, the same name
 * is registered once for each of them.
 */
#include "src/base/BaseBindings.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/base/Base64Tool.h"
#include "src/base/BinaryWriter.h"
#include "src/base/BinaryWriterExtensions.h"
#include "src/base/ColorUtil.h"
#include "src/base/Config.h"
#include "src/base/FindChildTool.h"
#include "src/base/GameUtility.h"
#include "src/base/ObjectExtension.h"
#include "src/base/TimeUtil.h"
#include "engine/script/ClassBuilder.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/script/ScriptBindings.h"

namespace thimbra {

namespace {

using eng::bind::ClassBuilder;
using Strings = std::vector<std::string>;

void BindGameUtility(eng::bind::BindingRegistry& registry) {
    // The quoted names are what scripts call, so changing one breaks the scripts that use it,
    // while a C++ function can be renamed by changing only its pointer here.
    // GetSpecifyFilesInFolder goes through lambdas because its bare address would not say which
    // parameter list is meant, and a function pointer carries no default arguments.
    ClassBuilder<GameUtility>(registry, "GameUtility")
        .Constant("AssetsFolderName", std::string(GameUtility::AssetsFolderName))
        .StaticFunction("SafeReadAllText", &GameUtility::SafeReadAllText)
        .StaticFunction("SafeReadAllBytes", &GameUtility::SafeReadAllBytes)
        .StaticFunction("SafeReadAllLines", &GameUtility::SafeReadAllLines)
        .StaticFunction("SafeWriteAllText", &GameUtility::SafeWriteAllText)
        .StaticFunction("SafeWriteAllBytes", &GameUtility::SafeWriteAllBytes)
        .StaticFunction("SafeWriteAllLines", &GameUtility::SafeWriteAllLines)
        .StaticFunction("SafeDeleteFile", &GameUtility::SafeDeleteFile)
        .StaticFunction("SafeRenameFile", &GameUtility::SafeRenameFile)
        .StaticFunction("SafeCopyFile", &GameUtility::SafeCopyFile)
        .StaticFunction("SafeDeleteDir", &GameUtility::SafeDeleteDir)
        .StaticFunction("SafeClearDir", &GameUtility::SafeClearDir)
        .StaticFunction("DeleteDirectory", &GameUtility::DeleteDirectory)
        .StaticFunction("CheckFileAndCreateDirWhenNeeded", &GameUtility::CheckFileAndCreateDirWhenNeeded)
        .StaticFunction("CheckDirAndCreateWhenNeeded", &GameUtility::CheckDirAndCreateWhenNeeded)
        .StaticFunction("GetSpecifyFilesInFolder",
                        [](const std::string& path) { return GameUtility::GetSpecifyFilesInFolder(path); })
        .StaticFunction("GetSpecifyFilesInFolder", [](const std::string& path, const Strings& extensions) {
            // The call leaves out the exclude flag, so what happens without it is settled by the
            // C++ declaration and not by a value repeated here.
            return GameUtility::GetSpecifyFilesInFolder(path, extensions);
        })
        .StaticFunction("GetSpecifyFilesInFolder",
                        [](const std::string& path, const Strings& extensions, bool exclude) {
                            return GameUtility::GetSpecifyFilesInFolder(path, extensions, exclude);
                        })
        .StaticFunction("GetSpecifyFilesInFolder", [](const std::string& path, std::string_view pattern) {
            // The second argument is one pattern string here and a list of extensions in the other
            // two-argument form; its type is all that tells the two apart.
            return GameUtility::GetSpecifyFilesInFolder(path, pattern);
        })
        .StaticFunction("GetAllFilesInFolder", &GameUtility::GetAllFilesInFolder)
        .StaticFunction("GetAllDirsInFolder", &GameUtility::GetAllDirsInFolder)
        .StaticFunction("FormatToEnginePath", &GameUtility::FormatToEnginePath)
        .StaticFunction("FormatToSysFilePath", &GameUtility::FormatToSysFilePath)
        .StaticFunction("FullPathToAssetPath", &GameUtility::FullPathToAssetPath)
        .StaticFunction("GetFileExtension", &GameUtility::GetFileExtension)
        .StaticFunction("MatchesWildcard", &GameUtility::MatchesWildcard);
}

void BindSmallHelpers(eng::bind::BindingRegistry& registry) {
    // The typed form names the component type, as AddComponent and GetComponent do.
    ClassBuilder<FindChildTool>(registry, "FindChildTool")
        .StaticFunction("FindChild", [](eng::Transform* parent, std::string_view name) {
            return FindChildTool::FindChild(parent, name);
        })
        .StaticFunction("FindChild",
                        [](eng::Transform* parent, std::string_view name, const std::string& typeName) {
                            // The search goes by name alone, and only the child it returns is
                            // asked for the component; another child of the same name is not
                            // tried. Without a child the result is null, and Owner() is not
                            // called.
                            eng::Transform* child = FindChildTool::FindChild(parent, name);
                            return child ? child->Owner().GetComponent(typeName) : nullptr;
                        });
    ClassBuilder<ColorUtil>(registry, "ColorUtil")
        .StaticFunction("ToColor", &ColorUtil::ToColor)
        .StaticFunction("TryParseHtmlString", &ColorUtil::TryParseHtmlString);
    // These are properties with a setter, so an assignment in a script runs the C++ setter instead
    // of replacing a value in a script table.
    ClassBuilder<Config>(registry, "Config")
        .StaticProperty("Debug", &Config::Debug, &Config::SetDebug)
        .StaticProperty("IsAndroid", &Config::IsAndroid, &Config::SetIsAndroid)
        .StaticProperty("IOS", &Config::IOS, &Config::SetIOS);
    ClassBuilder<TimeUtil>(registry, "TimeUtil")
        .StaticFunction("GetTimestamp", &TimeUtil::GetTimestamp)
        .StaticFunction("GetLocalTimestamp", &TimeUtil::GetLocalTimestamp)
        .StaticFunction("TimestampToLocal", &TimeUtil::TimestampToLocal);
    ClassBuilder<Base64Tool>(registry, "Base64Tool");
    // The script-side name is spelled differently from the C++ class, and scripts have to use the
    // spelling in the string.
    ClassBuilder<ObjectExtension>(registry, "ObjectExtention")
        .RawStaticFunction(
            "IsNull",
            [](lua_State* state) {
                // Works on the Lua stack directly, so the argument can be a value of whatever
                // type, with no conversion to a C++ parameter first. Index 1 is the first
                // argument.
                lua_pushboolean(state, eng::bind::BindingRegistry::IsNullValue(state, 1));
                // A Lua C function returns the number of results it has pushed, here the one
                // boolean.
                return 1;
            },
            "(any)");
}

// Each write is offered both ways: BinaryWriterExtensions.WriteInt(writer, 7) and writer:WriteInt(7).
template <class F>
void AddWrite(ClassBuilder<BinaryWriterExtensions>& extensions, ClassBuilder<BinaryWriter>& writer,
              const std::string& name, F write) {
    // The same callable serves both forms, so its first parameter must be a BinaryWriter&: the
    // static form takes it as the first argument, the method form as the object before the colon.
    extensions.StaticFunction(name, write);
    writer.Method(name, write);
}

void BindBinaryWriting(eng::bind::BindingRegistry& registry) {
    using X = BinaryWriterExtensions;
    // Both builders are kept in variables, unlike the chained ones above, because every AddWrite
    // call below adds to the two of them.
    ClassBuilder<BinaryWriter> writer(registry, "BinaryWriter");
    // The explicit return type on Bytes matters: without it the lambda would deduce std::string
    // and copy the whole buffer on each read.
    writer.Constructor<>()
        .Property("Bytes", [](BinaryWriter& w) -> const std::string& { return w.Bytes(); })
        .Property("Size", [](BinaryWriter& w) { return w.Size(); })
        .Method("Clear", &BinaryWriter::Clear);
    ClassBuilder<X> extensions(registry, "BinaryWriterExtentions");
    // A Lua number does not say which C++ integer type is wanted, so the script chooses it by the
    // function name. A single overloaded Write could not tell a short 7 from an int 7.
    AddWrite(extensions, writer, "WriteBool", &X::WriteBool);
    AddWrite(extensions, writer, "WriteByte", &X::WriteByte);
    AddWrite(extensions, writer, "WriteSbyte", &X::WriteSbyte);
    AddWrite(extensions, writer, "WriteChar", &X::WriteChar);
    AddWrite(extensions, writer, "WriteChars",
             [](BinaryWriter& w, const std::vector<char32_t>& chars) { X::WriteChars(w, chars); });
    AddWrite(extensions, writer, "WriteChars",
             [](BinaryWriter& w, const std::vector<char32_t>& chars, std::size_t index, std::size_t count) {
                 // The index is passed on as received, with no shift from Lua's counting from 1
                 // made here. Unlike the whole-list form above, this one also passes back what
                 // X::WriteChars returns.
                 return X::WriteChars(w, chars, index, count);
             });
    AddWrite(extensions, writer, "WriteShort", &X::WriteShort);
    AddWrite(extensions, writer, "WriteUShort", &X::WriteUShort);
    AddWrite(extensions, writer, "WriteInt", &X::WriteInt);
    AddWrite(extensions, writer, "WriteUInt", &X::WriteUInt);
    AddWrite(extensions, writer, "WriteLong", &X::WriteLong);
    AddWrite(extensions, writer, "WriteULong", &X::WriteULong);
    AddWrite(extensions, writer, "WriteFloat", &X::WriteFloat);
    AddWrite(extensions, writer, "WriteDouble", &X::WriteDouble);
    AddWrite(extensions, writer, "WriteDecimal", &X::WriteDecimal);
    AddWrite(extensions, writer, "WriteString", &X::WriteString);
    // A string_view carries its length, so a zero byte inside the buffer does not end it.
    AddWrite(extensions, writer, "WriteBuffer", [](BinaryWriter& w, std::string_view bytes) { X::WriteBuffer(w, bytes); });
    AddWrite(extensions, writer, "WriteBuffer",
             [](BinaryWriter& w, std::string_view bytes, std::size_t index, std::size_t count) {
                 // Index and count are handled as in the ranged WriteChars, and the result is
                 // passed back too.
                 return X::WriteBuffer(w, bytes, index, count);
             });
}

}  // namespace

void BindLaunchHelpers(eng::bind::BindingRegistry& registry) {
    // The three groups can run in any order, as none of them takes a type that another one
    // registers.
    BindGameUtility(registry);
    BindSmallHelpers(registry);
    BindBinaryWriting(registry);
}

void AddBaseScriptBindings() {
    // FindChild takes an eng::Transform, which no builder here registers, so the engine's own
    // bindings are added first.
    eng::AddEngineScriptBindings();
    // Passes the function itself, not a call to it: BindLaunchHelpers needs a registry, and
    // ScriptBindings supplies that.
    eng::bind::ScriptBindings::Add("launch_helpers", BindLaunchHelpers);
}

}  // namespace thimbra
