#pragma once
// The initialisation and finalisation procedures of the modules in the start-up table. Each
// does what its module needs at program start and end; a module that has not been written yet
// keeps an empty procedure here until it lands, so the table's order stays fixed meanwhile.

namespace app::modules {

void toolkit_fin();
void share_fin();
void hint_icon_data_init();
void hint_icon_data_fin();
void hint_manager_init();
void hint_manager_fin();
void gdipobj_init();
void gdipobj_fin();
void gdip_splitter_init();
void gdip_splitter_fin();
void win_init();
void win_fin();
void main_form_init();
void main_form_fin();
void schema_fin();

} // namespace app::modules
