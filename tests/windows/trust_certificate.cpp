// trust-certificate.exe CERT.pem: adds the certificate to the machine's store
// of trusted root certificates, as an administrator does for a test shop's
// own CA before the Windows host can reach that shop over HTTPS. The tests
// run it in their own Wine prefix only.
#include <windows.h>
// after windows.h, which it needs
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trust-certificate CERT.pem\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string pem((std::istreambuf_iterator<char>(in)), {});
  if (pem.empty()) {
    std::fprintf(stderr, "trust-certificate: cannot read %s\n", argv[1]);
    return 1;
  }
  DWORD size = 0;
  if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                            nullptr, nullptr)) {
    std::fprintf(stderr, "trust-certificate: %s holds no PEM certificate\n", argv[1]);
    return 1;
  }
  std::vector<BYTE> der(size);
  CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                       nullptr, nullptr);
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, static_cast<const void*>("Root"));
  if (store == nullptr) {
    std::fprintf(stderr, "trust-certificate: cannot open the Root store (error %lu)\n", GetLastError());
    return 1;
  }
  bool added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  DWORD error = GetLastError();
  CertCloseStore(store, 0);
  if (!added) {
    std::fprintf(stderr, "trust-certificate: the certificate was not added (error %lu)\n", error);
    return 1;
  }
  std::printf("trusted: %s\n", argv[1]);
  return 0;
}
