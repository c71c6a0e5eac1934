// The editor's file commands on the prompt lines of the panel: load (F2), save as (F3), text export ('e'),
// text import ('i') and the save of xyplan.dat when leaving with 'x'.
#pragma once

struct TableGuard;

void RunLoadCommand();
void RunSaveCommand();
void RunExportCommand();
// The import guards the table (shell/recovery.h) while it changes it: a quit request then finds the
// map as it was before.
void RunImportCommand(TableGuard& guard);
// Saves xyplan.dat (the caller has normalised); false after showing why it failed.
bool RunExitSave();
