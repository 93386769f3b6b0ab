#include "app/ProgramResources.h"

#include "toolkit/Resources.h"

#include <cstddef>
#include <cstdint>

extern const std::uint8_t kRyxaIcon[];
extern const std::size_t kRyxaIcon_size;

namespace app {

void register_program_resources() { toolkit::register_resource("RYXA", {kRyxaIcon, kRyxaIcon_size}); }

} // namespace app
