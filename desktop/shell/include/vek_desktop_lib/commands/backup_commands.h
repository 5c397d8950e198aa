#pragma once

#include "vek_desktop_lib/dispatcher.h"

namespace vek_desktop_lib::commands {

// Adds backup_run_now, backup_status, backup_export_sql, backup_import_sql and
// the four mirror commands (local_apply_mutation, local_cache_snapshot,
// local_remap_id, local_queue_drained).
void register_backup_commands(CommandTable& table);

}  // namespace vek_desktop_lib::commands
