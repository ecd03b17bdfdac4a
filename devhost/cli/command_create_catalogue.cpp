/*
 * Creates a demo installation and then generates a catalogue in it, with the size, warehouse count
 * and seed taken from the arguments. The arguments are all checked before anything is created.
 * Wrong ones give exit code 2, and a failure while creating gives 1.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devhost/cli/command.h"
#include "devhost/core/installation.h"
#include "devhost/core/store/demo_store.h"

namespace devhost {

namespace {

// Accepts a whole decimal number within the limits, both included, and leaves the value untouched
// otherwise. A number too large for long is clamped by strtol to the largest long, which the range
// test then refuses.
bool ParseCount(const char* text, long minimum, long maximum, long* value) {
  char* rest = nullptr;
  long parsed = std::strtol(text, &rest, 10);
  if (*text == '\0' || *rest != '\0' || parsed < minimum || parsed > maximum) return false;
  *value = parsed;
  return true;
}

}  // namespace

// create-catalogue DIR --products N [--warehouses W] [--seed S]: an
// installation like the demo's whose store is a generated catalogue.
int RunCreateCatalogue(CommandContext& context) {
  std::string root = context.root;
  store::CatalogueOptions options;
  // Kept apart from the count because 0 is a valid number of products and cannot stand for a
  // missing option.
  bool products_given = false;
  const std::vector<std::string>& arguments = context.arguments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    long value = 0;
    // Moves the index onto the option's value. At the end of the arguments it gives an empty text,
    // which ParseCount refuses, so a missing value gets the same message as a bad one.
    auto next = [&]() -> const char* { return i + 1 < arguments.size() ? arguments[++i].c_str() : ""; };
    if (argument == "--products") {
      if (!ParseCount(next(), 0, 6553500, &value)) {
        std::fprintf(stderr, "devhost: --products takes a number of products from 0 to 6553500\n");
        return 2;
      }
      options.products = value;
      products_given = true;
    } else if (argument == "--warehouses") {
      if (!ParseCount(next(), 1, 100, &value)) {
        std::fprintf(stderr, "devhost: --warehouses takes a number from 1 to 100\n");
        return 2;
      }
      options.warehouses = static_cast<int>(value);
    } else if (argument == "--seed") {
      if (!ParseCount(next(), 0, 1000000000, &value)) {
        std::fprintf(stderr, "devhost: --seed takes a number\n");
        return 2;
      }
      options.seed = static_cast<unsigned>(value);
    } else if (argument.rfind("--", 0) != 0 && root.empty()) {
      // Reached only while no folder is known. A second folder name, or one given besides --root,
      // falls to the refusal below.
      root = argument;
    } else {
      std::fprintf(stderr, "devhost: create-catalogue does not know %s\n", argument.c_str());
      return 2;
    }
  }
  if (root.empty() || !products_given) {
    std::fprintf(stderr, "devhost: usage: devhost create-catalogue DIR --products N [--warehouses W] [--seed S]\n");
    return 2;
  }
  std::string error;
  // The order matters: the catalogue is generated in the folder the first call set up, and is not
  // attempted if that call fails. Both report through the same error text.
  if (!CreateDemoInstallation(root, &error) || !store::GenerateCatalogue(root, options, &error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("Installation with a generated catalogue of %ld products in %d warehouse(s) created in %s\n",
              options.products, options.warehouses, root.c_str());
  return 0;
}

}  // namespace devhost
