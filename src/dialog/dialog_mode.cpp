/*
 * Builds the dialog on the stack and runs it modally.
 */
#include "dialog/settings_dialog.h"

#include "dialog/fendra_p.h"
#include "process/context.h"

namespace fendra {

void ShowSettingsDialog(Context& ctx)
{
    Fendra_P dialog(ctx);
    dialog.ShowModal();
}

} // namespace fendra
