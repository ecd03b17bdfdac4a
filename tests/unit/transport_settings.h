// Test support: a settings record with the three server sets told apart.
#pragma once

#include <cstring>

#include "config/shop_settings.h"

namespace shoplink::testing {

// N comes from the array itself, so a pointer will not compile here. Clearing the field and
// copying at most N - 1 characters keeps the last byte zero; longer text is cut silently.
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

inline config::ShopSettings ThreeServerSets() {
  config::ShopSettings s;
  // Fields not set below, such as NrStanowiska and CzyHTTPS, are therefore zero until a test
  // changes them.
  std::memset(&s, 0, sizeof s);
  SetText(s.SerwerWWW, "www1.example.com");
  SetText(s.DirWWW, "katalog_skryptow/");
  SetText(s.HostFTP, "ftp1.example.com");
  SetText(s.UserFTP, "user1");
  SetText(s.PassFTP, "pass1");
  SetText(s.DirFTP, "path_ftp/");
  s.PasywnyFTP = 1;
  // The first set alone gets a port, and PasywnyFTP alternates 1, 0, 1, so mixed-up sets show.
  s.PortFTP = 2121;
  SetText(s.SerwerWWW2, "www2.example.com");
  SetText(s.DirWWW2, "katalog_skryptow2/");
  SetText(s.HostFTP2, "ftp2.example.com");
  SetText(s.UserFTP2, "user2");
  SetText(s.PassFTP2, "pass2");
  SetText(s.DirFTP2, "path_ftp2/");
  s.PasywnyFTP2 = 0;
  SetText(s.SerwerWWW3, "www3.example.com");
  SetText(s.DirWWW3, "katalog_skryptow3/");
  SetText(s.HostFTP3, "ftp3.example.com");
  SetText(s.UserFTP3, "user3");
  SetText(s.PassFTP3, "pass3");
  SetText(s.DirFTP3, "path_ftp3/");
  s.PasywnyFTP3 = 1;
  SetText(s.AuthKey, "abc123");
  SetText(s.imgDir, "katalog_obrazkow/");
  return s;
}

}  // namespace shoplink::testing
