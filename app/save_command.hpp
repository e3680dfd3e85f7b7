#pragma once
// `escape save dump FILE` and `escape save check FILE`: read a save file outside the game, to
// look into a player's progress or to tell whether a file would load.
namespace app {

// Takes main's arguments as they are: argv[1] is "save", the sub-command's own start at argv[2].
// dump prints the record as one JSON object on standard output: each flag table as
// {"length": N, "set": [indices of the entries set]}, the inventory as a list, the scalars as
// values. check prints "FILE: ok". A file that is missing, unreadable or not a valid save gives
// "FILE: reason" on standard error. Returns 0 on success, 1 for a bad file, 2 for bad usage.
int run_save_command(int argc, char** argv);

}  // namespace app
