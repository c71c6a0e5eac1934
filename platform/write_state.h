// What the safe writes of safe_file.cpp and the set commits of write_set.cpp share, inside platform/:
// the temporary files being written, which a signal handler must reach, the signals held while that
// state changes, and the names of ours.
#pragma once
#include <csignal>
#include <cstdint>

#include "platform/safe_file.h"

constexpr int32_t PathSize = 4096; // PATH_MAX: a path of this length or longer is refused by the system
constexpr int32_t NameSize = 255;  // NAME_MAX: the longest name of a file
constexpr int32_t RandomLetters = 6;

// A temporary file from its creation to its rename or removal. Its folder and names are set before
// active, and active is cleared before they change, each with every signal held.
struct WriteSlot {
    volatile std::sig_atomic_t active; // the temporary file stands under name
    bool used;                         // the slot belongs to a prepared file
    int folder;                        // the target's folder, held open (O_PATH)
    int fd;                            // the temporary file: open, and so locked, until its rename
    uint64_t device, inode;            // the temporary file, which becomes the new file
    char name[NameSize + 1];           // the temporary file in the folder
    char target[NameSize + 1];         // the name its rename replaces
    char folderPath[PathSize];         // the folder, as the system names it (for a set's journal)
};

// The slot of a prepared file, nullptr when there is none.
WriteSlot* PreparedSlot(const PreparedFile& prepared);
// Closes the temporary file and the folder; removes the temporary file unless it was renamed.
void ReleaseSlot(WriteSlot& slot, bool removeTemporary);

// Every signal waits while the state that a handler reads changes, so that it never sees a step done
// but not noted, or noted but not done.
void HoldSignals(sigset_t& old);
void ReleaseSignals(const sigset_t& old);

// Six random letters and digits (no terminator).
void RandomName(char* letters);
// ".NAME" and the mark (".kosmiq-tmp-", ".kosmiq-kept-") for the target's name, without the random
// letters: NAME is cut where the whole would pass NameSize, at the start of a character. The length.
int32_t MarkedStem(const char* base, const char* mark, char* name);
// Whether name is ".X" + mark + six random letters, X not empty.
bool HasMark(const char* name, const char* mark);

// The folder (a descriptor that may be locked and synced, O_RDONLY), locked for a commit or a clean-up:
// false when it cannot be locked (a file system without such locks); the commit goes on unlocked then.
bool LockFolder(int folder);
void UnlockFolder(int folder);
// Syncs the folder (an O_PATH or O_RDONLY descriptor), so that the names changed in it last.
void SyncFolder(int folder);

// write_set.cpp: the commit of several files, the clean-up of dead sets, and the handler's part.
SafeFileResult CommitSet(WriteSlot** slots, const OnExisting* onExisting, int32_t count, int32_t& failed);
// The dead sets in the folder, which the caller holds locked, as do its held folders (a commit's other
// folders), so that a set that spans them is taken in whole.
struct HeldFolder {
    uint64_t device, inode;
    int fd;
};
void RecoverDeadSets(int folder, const HeldFolder* held = nullptr, int32_t heldCount = 0);
void AbandonSetInProgress(); // safe in a signal handler
