/*
 * Turns the command line into process-wide host options and a CommandContext, then hands control
 * to one command from a fixed table. Options are read from left to right up to the first word that
 * is not one, which is the command name. What follows the name goes to the command unread, so a
 * general option has to stand before it. The same table supplies the help text. Usage errors give
 * exit code 2, and otherwise the command's own result is the exit code.
 */
#include "devhost/cli/cli.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devhost/cli/command.h"
#include "devhost/cli/host_options.h"
#include "devhost/cli/plugin_location.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/network.h"

namespace devhost {
namespace {

// The name is compared whole with a single argument. Typing sales list therefore selects the sales
// row with list as its first argument, and the separate sales list row adds a line to the help. A
// new command needs a row here to be both found and listed.
const Command kCommands[] = {
    {"create-demo", "create-demo DIR", "create a demo installation in DIR", RunCreateDemo},
    {"create-catalogue", "create-catalogue DIR --products N [--warehouses W]",
     "create an installation with a generated catalogue in DIR", RunCreateCatalogue},
    {"bind", "bind", "load the plug-in and show what it bound", RunBind},
    {"attach", "attach", "attach the plug-in, show what it installed, detach it", RunAttach},
    {"diagnose", "diagnose [--before-attach]", "attach, show the plug-in's attach diagnosis, detach", RunDiagnose},
    {"menu", "menu [KEYS]", "attach and show the plug-in's menu; run items by hot key (stdin)", RunMenu},
    {"sales", "sales ACTION N [--event E] [--kind K]",
     "attach; the host's processing of sales document N: issue, check, ready, remarks, cancel, accept", RunSales},
    {"sales list", "sales list", "the store's sales documents and their items", RunSales},
    {"host-event", "host-event CODE [--value V]",
     "attach; raise host event 2294 with the event code CODE (-2: status change)", RunHostEvent},
    {"check-shop", "check-shop [--set N]", "check the shop connection of every configured server set", RunCheckShop},
#ifndef _WIN32
    {"preview", "preview E|A [--json]", "run the export or the update with the network held back; what it would change",
     RunPreview},
#endif
    {"new-product", "new-product [--event E] KEY=VALUE...",
     "the product editor: a new product (store keys), its event (23) raised, the row saved", RunNewProduct},
    {"edit-product", "edit-product [--event E] WAREHOUSE NUMBER",
     "the product editor on a stored product: its event (23) raised, a changed row saved", RunEditProduct},
    {"new-customer", "new-customer [--event E] KEY=VALUE...",
     "the customer editor: a new customer (store keys), its event (231) raised, the row saved", RunNewCustomer},
    {"edit-customer", "edit-customer [--event E] NUMBER",
     "the customer editor on a stored customer: its event (231) raised, a changed row saved", RunEditCustomer},
    {"definition", "definition [NAME]", "show a saved import definition (default ImportEwiklo) field by field",
     RunDefinition},
};

void PrintHelp() {
  std::printf(
      "usage: devhost [options] COMMAND [arguments]\n"
      "\n"
      "The development host: loads the plug-in and serves the host's operations.\n"
      "\n"
      "commands:\n");
  // The width of 24 pads but does not cut, so a longer usage text pushes its summary to the right.
  for (const Command& command : kCommands) std::printf("  %-24s %s\n", command.usage, command.summary);
  std::printf(
      "\n"
      "options:\n"
      "  --root DIR           the installation folder (the host's working directory)\n"
      "  --plugin PATH        the plug-in module (default: next to devhost)\n"
      "  --omit N[,N...]      leave these ordinals out of the host module\n"
      "  --no-host-module     no module named TORLEN: the program itself exports the operations\n"
      "  --debugger           tell the plug-in that a debugger is attached\n"
      "  --pause-scale X      multiply the plug-in's pauses by X (0 skips them)\n"
      "  --process-arg ARG    add ARG to the process arguments the plug-in sees (repeatable)\n"
      "  --fail-allocation N  the N-th host allocation fails\n"
      "  --ca-file FILE       trust the CA certificates in FILE (PEM) for HTTPS as well\n"
      "  --ftp-standard-port N  the FTP port for a connection record with port 0 (default 21)\n"
      "  --today YYYY-MM-DD   the date the host gives as today\n"
      "  --help               this text\n");
  PrintHostOptionsHelp();
}

// Reads decimal ordinals from 1 to 65535 separated by commas: "5,12" adds 5 and 12. Ordinals read
// before a bad item stay in the set when the result is false, so the caller must give up on
// failure.
bool ParseOrdinals(const char* text, std::set<std::uint16_t>* ordinals) {
  std::string list = text;
  std::size_t start = 0;
  // The test includes start equal to the size, so that an empty text or a trailing comma yields an
  // empty item and is refused. For "12," the second pass starts at 3, the size, and finds nothing
  // there.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    char* rest = nullptr;
    unsigned long value = std::strtoul(item.c_str(), &rest, 10);
    if (item.empty() || *rest != '\0' || value == 0 || value > 65535) return false;
    ordinals->insert(static_cast<std::uint16_t>(value));
    start = end + 1;
  }
  return true;
}

// "2024-03-05" -> "20240305"; false unless the text has that shape with a
// month 01-12 and a day 01-31.
bool ParseIsoDate(const char* text, std::string* host_date) {
  // The length is tested first, which keeps the fixed positions read here and below inside the
  // text.
  if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
  std::string digits = std::string(text, 4) + std::string(text + 5, 2) + std::string(text + 8, 2);
  // Checking each character before atoi keeps signs and spaces out, which atoi itself would
  // accept.
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  int month = std::atoi(digits.substr(4, 2).c_str());
  int day = std::atoi(digits.substr(6, 2).c_str());
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  *host_date = digits;
  return true;
}

// Each byte becomes one wide character of the same value. Without the cast, a byte from 0x80 up
// would be sign-extended where char is signed: 0xC5 has to give 0x00C5.
std::wstring Widen(const char* text) {
  std::wstring wide;
  for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  return wide;
}

}  // namespace

int RunDevhost(int argc, char** argv) {
  // Done before any option is read, so it happens for the help and for usage errors too.
  network::InitializeNetwork();
  CommandContext context;
  // The default is set before the loop so that --plugin can replace it.
  context.plugin_path = DefaultPluginPath(argv[0]);
  HostOptions& options = Options();
  options.interactive = isatty(STDIN_FILENO) != 0;
  int index = 1;
  for (; index < argc; ++index) {
    const char* argument = argv[index];
    // Takes the argument after the option and moves the loop's own index onto it, so the loop's
    // next step passes over the value. The next argument is taken even when it looks like an
    // option. When there is none, the process exits here with code 2 instead of returning to the
    // caller.
    auto value = [&](const char* option) -> const char* {
      if (index + 1 >= argc) {
        std::fprintf(stderr, "devhost: %s needs a value\n", option);
        std::exit(2);
      }
      return argv[++index];
    };
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      PrintHelp();
      return 0;
    } else if (std::strcmp(argument, "--root") == 0) {
      context.root = value(argument);
    } else if (std::strcmp(argument, "--plugin") == 0) {
      context.plugin_path = value(argument);
    } else if (std::strcmp(argument, "--omit") == 0) {
      const char* list = value(argument);
      // The set is filled in place, so ordinals from repeated --omit options add up.
      if (!ParseOrdinals(list, &options.omitted_ordinals)) {
        std::fprintf(stderr, "devhost: --omit takes ordinals separated by commas, not '%s'\n", list);
        return 2;
      }
    } else if (std::strcmp(argument, "--no-host-module") == 0) {
      options.host_module_loaded = false;
    } else if (std::strcmp(argument, "--debugger") == 0) {
      options.debugger_attached = true;
    } else if (std::strcmp(argument, "--pause-scale") == 0) {
      options.pause_scale = std::atof(value(argument));
    } else if (std::strcmp(argument, "--process-arg") == 0) {
      options.arguments.push_back(Widen(value(argument)));
    } else if (std::strcmp(argument, "--fail-allocation") == 0) {
      options.failing_allocation = std::atol(value(argument));
    } else if (std::strcmp(argument, "--ca-file") == 0) {
      options.ca_file = value(argument);
    } else if (std::strcmp(argument, "--ftp-standard-port") == 0) {
      const char* text = value(argument);
      long port = std::atol(text);
      // The range is checked while the number is still a long. Narrowed first, 70000 would turn
      // into port 4464 and pass.
      if (port < 1 || port > 65535) {
        std::fprintf(stderr, "devhost: --ftp-standard-port takes a port from 1 to 65535, not '%s'\n", text);
        return 2;
      }
      options.ftp_standard_port = static_cast<std::uint16_t>(port);
    } else if (std::strcmp(argument, "--today") == 0) {
      const char* date = value(argument);
      if (!ParseIsoDate(date, &options.today)) {
        std::fprintf(stderr, "devhost: --today takes a date YYYY-MM-DD, not '%s'\n", date);
        return 2;
      }
    } else if (int parsed = ParseHostOption(argc, argv, &index); parsed != 0) {
      // Zero from ParseHostOption means the option is not one of its own and lets the chain go on,
      // a negative result ends the run, and a positive one means it was handled. It gets the index
      // by address, so it can step over a value. It has to be asked before the unknown-option
      // branch, which refuses whatever still begins with two dashes.
      if (parsed < 0) return 2;
    } else if (argument[0] == '-' && argument[1] == '-') {
      std::fprintf(stderr, "devhost: unknown option %s (see devhost --help)\n", argument);
      return 2;
    } else {
      // The index stays on the command name, which is read after the loop. A word with a single
      // dash other than -h also lands here and is looked up as a command.
      break;
    }
  }
  // Without a command the help is printed as for --help, but the exit code is 2, so a script can
  // tell the two apart.
  if (index >= argc) {
    PrintHelp();
    return 2;
  }
  const char* name = argv[index];
  for (int rest = index + 1; rest < argc; ++rest) context.arguments.emplace_back(argv[rest]);
  for (const Command& command : kCommands) {
    if (std::strcmp(command.name, name) == 0) return command.run(context);
  }
  std::fprintf(stderr, "devhost: unknown command %s (see devhost --help)\n", name);
  return 2;
}

}  // namespace devhost
