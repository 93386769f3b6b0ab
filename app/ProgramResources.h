#pragma once
// The resources compiled into the program, registered with the toolkit by name.

namespace app {

// Registers "RYXA", the program's icon. Registering again changes nothing.
void register_program_resources();

} // namespace app
