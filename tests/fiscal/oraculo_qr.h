#pragma once

// The reference QR encoder the tests compare ours with: Debian's python3-qrcode, run as a
// child process (tools/setup installs it; a missing one fails the test, never skips it).

#include <cstdio>
#include <string>
#include <vector>

namespace oraculo_qr {

// The rows ("1" dark, "0" light, no quiet zone) python3-qrcode draws for the bytes in byte
// mode, level M, the given version and mask; empty with the reason in erro when it cannot run.
inline std::vector<std::string> MatrizReferencia(const std::string& bytes, int versao, int mascara,
                                                 std::string& erro) {
    static const char kScript[] =
        "import sys, qrcode\n"
        "from qrcode.util import QRData, MODE_8BIT_BYTE\n"
        "q = qrcode.QRCode(version=int(sys.argv[2]), border=0, mask_pattern=int(sys.argv[3]),\n"
        "                  error_correction=qrcode.constants.ERROR_CORRECT_M)\n"
        "q.add_data(QRData(bytes.fromhex(sys.argv[1]), mode=MODE_8BIT_BYTE, check_data=False))\n"
        "q.make(fit=False)\n"
        "for r in q.get_matrix(): print(''.join('1' if c else '0' for c in r))\n";
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    std::string script;
    for (char c : std::string(kScript)) {
        if (c == '\'')
            script += "'\\''";
        else
            script += c;
    }
    const std::string comando = "/usr/bin/python3 -c '" + script + "' '" + hex + "' " +
                                std::to_string(versao) + " " + std::to_string(mascara) + " 2>&1";
    FILE* p = ::popen(comando.c_str(), "r");
    if (!p) {
        erro = "popen falhou";
        return {};
    }
    std::string saida;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        saida.append(buf, n);
    const int rc = ::pclose(p);
    std::vector<std::string> linhas;
    size_t ini = 0;
    while (ini < saida.size()) {
        size_t fim = saida.find('\n', ini);
        if (fim == std::string::npos) fim = saida.size();
        linhas.push_back(saida.substr(ini, fim - ini));
        ini = fim + 1;
    }
    if (rc != 0) {
        erro = "python3-qrcode falhou (instale com tools/setup): " + saida;
        return {};
    }
    return linhas;
}

}  // namespace oraculo_qr
