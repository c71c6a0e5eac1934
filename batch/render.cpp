// kosmiq-map render: a map file drawn as the editor's map view draws it, as a PNG.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "batch/commands.h"
#include "batch/map_input.h"
#include "batch/map_picture.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "platform/drivers.h"

namespace {

// Turns one map file into a PNG: the option table drives both the parsing and the help, ViewOf
// turns the parsed values into a MapPicture, and Run takes the job from command line to written
// file. The map itself is not passed to the drawing call, so it travels through state outside this
// code and has to be read before DrawMapPicture runs. Run returns an exit status, and each step
// that fails ends the command before the output is touched.
const char* const Name = "render";

// The adapters whose screens render draws, as the editor's --driver names them.
const char* const Adapters[] = {"cga", "ega", "vga", "herc", "att", "pc3270", nullptr};

// The values start at 0 and index OptionValues::of as well as name the rows of Options, so a new
// option goes at the same position in both lists.
enum Option : int32_t {
    Output,
    Zoom,
    Center,
    Axes,
    Grid,
    NoGrid,
    Ids,
    NoIds,
    Driver,
    Scale,
    WrapAround,
    Force,
    Help
};
// The kind of a row decides which field of its value ViewOf and Run read: number for Number and
// Word, numbers for Pair, wrap for Wrap, text for File.
constexpr OptionRow Options[] = {
    {Output, "output", 'o', ValueKind::File, 0, 0, "PNG", "the picture to write; '-' is standard output",
     Usage::Required},
    {Zoom, "zoom", 0, ValueKind::Number, LowestZoom, HighestZoom, "Z",
     "zoom level {range} (1: the field 1000..3000 fills the square; planet numbers appear from zoom 3)"},
    {Center, "center", 0, ValueKind::Pair, -ViewCenterLimit, ViewCenterLimit, "X,Y",
     "map point in the middle of the view"},
    {Axes, "axes", 0, ValueKind::None, 0, 0, "",
     "the map's coordinates along the square's lower and left edges, on ticks, in the editor's font"},
    {Grid, "grid", 0, ValueKind::Number, 1, 5, "LEVEL",
     "grid of 2^LEVEL by 2^LEVEL cells, LEVEL {range} (default 2)"},
    {NoGrid, "no-grid", 0, ValueKind::None, 0, 0, "", "no grid", Usage::Or},
    {Ids, "ids", 0, ValueKind::None, 0, 0, "", "planet numbers on (the editor's default) or off"},
    {NoIds, "no-ids", 0, ValueKind::None, 0, 0, "", nullptr, Usage::Or},
    {Driver, "driver", 0, ValueKind::Word, 0, 0, "WORD",
     "the adapter whose screen is drawn: cga (640x200), ega (640x350), vga (640x480, the default), herc, att "
     "or pc3270; the square is H * 7 / 8 pixels wide for a screen of H + 1 rows",
     Usage::Optional, Adapters, true},
    {Scale, "scale", 0, ValueKind::Number, 1, MaxScale, "K",
     "every pixel as a K x K block, K {range} (default 1)"},
    {WrapAround, "wrap", 0, ValueKind::Wrap, 0, 0, "X1,Y1,X2,Y2",
     "a wrap-around game on the rectangle {wrap}. The rectangle is drawn in cyan, with a band beyond each "
     "edge (330 left and right, 290 above and below, its outer edge dotted) that shows the planets of the "
     "other side in light grey, on every --driver (each draws the screen's 16 colours); without --zoom and "
     "--center the view holds the rectangle and its bands"},
    {Force, "force", 'f', ValueKind::None, 0, 0, "", "replace PNG where it exists"},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
static_assert(RowsInOrder(Options));

// The view the options ask for: each as the last of its kind on the command line says.
MapPicture ViewOf(const OptionValues& o) {
    // Fields that no option below touches keep the values a MapPicture starts with.
    MapPicture picture;
    // The comma puts both assignments under the if. Either --zoom or --center alone ends the
    // fitted view, and the one not given stays at its default.
    if (o.of[Zoom].given) picture.zoom = o.of[Zoom].number, picture.fitted = false;
    if (o.of[Center].given) {
        picture.centerX = o.of[Center].numbers[0], picture.centerY = o.of[Center].numbers[1];
        picture.fitted = false;
    }
    picture.axes = o.of[Axes].given;
    if (o.of[Grid].given) picture.gridLevel = o.of[Grid].number;
    // Output is 0, so a negative result is what means that neither option of the pair was given.
    // With "--grid 3 --no-grid" the level is still set to 3 but the grid is off; in the other
    // order it is on.
    const int32_t grid = GivenLast(o, Grid, NoGrid), ids = GivenLast(o, Ids, NoIds);
    if (grid >= 0) picture.gridOn = grid == Grid;
    // idsChosen keeps an explicit --ids apart from numbers that are on by default, which the
    // fitted view leaves out from zoom 3 on.
    if (ids >= 0) picture.showIds = ids == Ids, picture.idsChosen = true;
    // For a Word option number is the position in Adapters: "vga" gives 2. Reordering that list is
    // harmless, since the name is looked up again here.
    if (o.of[Driver].given) DriverFromName(Adapters[o.of[Driver].number], &picture.driver, &picture.mode);
    if (o.of[Scale].given) picture.scale = o.of[Scale].number;
    if (o.of[WrapAround].given) picture.wrap = o.of[WrapAround].wrap;
    return picture;
}

int Run(int argc, char** argv) {
    OptionValues o;
    const int read = ReadOptions(RenderCommand, argc, argv, o);
    // Zero or more is an exit status that ends the command here; a negative value means go on.
    // TakeInputAndOutput below follows the same convention.
    if (read >= 0) return read;
    const char* file = OneOperand(Name, "the map FILE", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (!o.of[Output].given)
        return UsageError(Name, "-o PNG names the picture to write ('-o -' standard output)");
    // The braces zero the counts, which AddInput and AddOutput use as the index of the next free
    // slot.
    CommandFiles files{};
    files.force = o.of[Force].given;
    // Names and overwrite rules are settled before the map is read, so a refused output costs no
    // drawing.
    const int taken = TakeInputAndOutput(Name, files, file, o.of[Output].text, OutputKind::Picture);
    if (taken >= 0) return taken;
    if (ReadMapInput(Name, files.inputs[0]) < 0) return MapExitFinding;
    std::vector<uint8_t> png;
    if (!DrawMapPicture(ViewOf(o), png)) {
        Complain(Name, "%s: cannot write the picture: %s", ShownName(files.outputs[0]), std::strerror(errno));
        return MapExitFinding;
    }
    // Only a pointer is stored, so png must stay alive and unchanged until WriteOutputs returns;
    // an output whose data is still nullptr would be skipped without a message.
    files.outputs[0].data = png.data();
    files.outputs[0].size = static_cast<int32_t>(png.size());
    // WriteOutputs has already named any failure on stderr, so only the status is left to choose.
    return WriteOutputs(Name, files) ? MapExitOk : MapExitFinding;
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out, RenderCommand);
    std::fputs("\n"
               "Draws the planet file FILE as the editor's map view shows it after loading it\n"
               "with F2, and writes the map square (corner to corner, its frame included) as a\n"
               "PNG: the same drawing code, pixel for pixel, in the 16 colours of the screen.\n"
               "Every entry is drawn, parked ones too; planets with a fixed mark (a third word\n"
               "other than 0) get their light red circle.\n"
               "\n"
               "The view: without --zoom and --center, one that holds every planet in use (as\n"
               "the game's readers count them: the far carriers of a hidden map do not count)\n"
               "at the largest zoom that does, centred on 2000,2000 where that holds them, else\n"
               "on the middle of the planets; from zoom 3 on, where they would pile up, the\n"
               "planet numbers only with --ids. With --zoom or --center, the editor's own view,\n"
               "its start (zoom 1 at 2000,2000) for what is not given.\n"
               "\n"
               "options:\n",
               out);
    // The list comes from the rows of Options, so a new option needs no change to the fixed text
    // around it.
    PrintOptionList(out, RenderCommand);
    std::fputs("\n"
               "FILE '-' is standard input. PNG is replaced only with --force, never with\n"
               "FILE; a pipe or a device is written only as standard output (-o -).\n"
               "\n"
               "exit status: 0 written; 1 the map could not be read or the picture not\n"
               "written; 2 usage.\n",
               out);
}

} // namespace

const Command RenderCommand = {
    Name, "draw a map as the editor's map view shows it, as a PNG", "FILE", Options, 21, Run, PrintHelp};
