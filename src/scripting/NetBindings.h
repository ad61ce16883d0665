#pragma once

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// Networking and logging offered to the scripts: the HTTP request queue (HttpSender, HttpHandle, HttpParam),
// signed game requests (GameHttpTool), LoggerHelper, the TCP client (BraskTcpNetwork with its event codes)
// and the stream buffers and their pool. Byte arrays cross as Lua strings.
void BindNet(bind::BindingRegistry& registry);

}  // namespace thimbra
