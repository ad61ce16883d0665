#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// Networking and logging offered to the scripts: the HTTP request queue (HttpSender, HttpHandle, HttpParam),
// signed game requests (GameHttpTool), LoggerHelper, the TCP client (BraskTcpNetwork with its event codes)
// and the stream buffers and their pool. Byte arrays cross as Lua strings.
void BindNet(eng::bind::BindingRegistry& registry);
// Adds the launch helpers and BindNet to every Lua environment made from now on.
void AddNetScriptBindings();

}  // namespace thimbra
