// The files a kosmiq-map command names on its command line, and the rules its outputs are held to
// before any work is done: "-" is standard input for an input and standard output for an output; any
// other name is taken as the editor takes it ('\\' a separator, letter case matched where no file has
// the exact name).
#pragma once
#include <cstdint>

constexpr int32_t CommandPathSize = 4096;

// What an output holds, for the messages and for a terminal, which takes text only.
enum class OutputKind : uint8_t { PlanetFile, TextTable, Picture };

struct CommandFile {
    const char* option; // how the command line names it: "-o", "--text", "--png"; "FILE" for an operand
    const char* name;   // as given
    bool output;        // an output (else an input)
    bool standard;      // "-": standard input or standard output
    char path[CommandPathSize]; // the file as the editor's name matching finds it ("" when standard)
    OutputKind kind;            // outputs only
    const void* data;           // outputs only: the bytes WriteOutputs writes (nothing while nullptr)
    int32_t size;               // their count
    bool inPlace = false;       // an output that rewrites the input of the same option (--config): it may
                                // replace that file without force, and is not refused for being an input
};

constexpr int32_t MaxCommandInputs = 3; // generate picture: the picture and two configuration files
constexpr int32_t MaxCommandOutputs = 5;

struct CommandFiles {
    CommandFile inputs[MaxCommandInputs];
    int32_t inputCount;
    CommandFile outputs[MaxCommandOutputs];
    int32_t outputCount;
    bool force;         // --force: an existing file may be replaced
    bool rewritesInput; // hide without -o: its output is its input, as it is meant to be
    int refused;        // the exit status after AddInput or AddOutput refused a name
};

// Whether the name is "-".
bool IsStandardStream(const char* name);

// A file name as the editor takes it ('\\' a separator, letter case matched where no exact name is),
// into path (size bytes). False after naming the failure on stderr: a name too long for the system is
// refused, never cut.
bool ResolveName(const char* command, const char* name, char* path, int32_t size);

// Adds a file named on the command line; nullptr after naming the refusal on stderr, its exit status in
// refused: an empty name is a usage error, a name too long for the system a failure.
CommandFile* AddInput(const char* command, CommandFiles& files, const char* option, const char* name);
CommandFile* AddOutput(const char* command, CommandFiles& files, const char* option, const char* name,
                       OutputKind kind);

// The file in messages: its name as given, "standard input" or "standard output".
const char* ShownName(const CommandFile& file);

// Whether the outputs may be written, before the command does its work: -1 when they may, else the exit
// status after the message on stderr.
//   2 (usage): two outputs on standard output, two outputs that are one file, an output that is an
//     input (one file: the same name as the editor matches names, the same file through another name or
//     a link, or standard input or output redirected from or to it); hide's rewrite of its input excepted.
//   1: an existing file without force (also one that matches the name only in letter case: XYPLAN.DAT
//     for xyplan.dat), a folder, a pipe, a device or a socket named as a file (standard output is for
//     those: "-o -"), a planet file or a picture for standard output when that is a terminal (unless force).
int CheckOutputs(const char* command, const CommandFiles& files);

// The files of a command that reports on the planet file FILE and draws a picture of it when asked
// (--png PICTURE, or nullptr): -1 to go on, with FILE as inputs[0] and the picture as outputs[0], else
// the exit status after the message. With the picture on standard output the report goes to standard
// error (SendReportsToStandardError), and json, a report meant for standard output, is refused.
int TakeReportFiles(const char* command, CommandFiles& files, const char* file, const char* png, bool json);

// The files of a command that reads the file FILE and writes one output of the kind, -o OUT: FILE as
// inputs[0] and OUT as outputs[0], held to the rules of CheckOutputs. -1 to go on, else the exit status
// after the message.
int TakeInputAndOutput(const char* command, CommandFiles& files, const char* file, const char* output,
                       OutputKind kind);

// When an output goes to standard output, what the command prints for a person (a report, a summary)
// goes to standard error from here on; RestoreStandardOutput, which the program's entry calls after the
// command, puts standard output back.
void SendReportsToStandardError(const CommandFiles& files);
void RestoreStandardOutput();

// Writes every output as one: the files through temporary files renamed over their targets only when
// every one is ready and standard output has taken its bytes, so that when one cannot be written none
// is replaced. The outputs are checked again just before (CheckOutputs's file rules). False after naming
// the failure on stderr.
bool WriteOutputs(const char* command, const CommandFiles& files);
