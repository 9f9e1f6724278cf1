// The file properties Windows shows for our programs, read back from the
// built .exe files through the system's own reader (GetFileVersionInfoW), and
// set beside the installer's: the same maker, copyright, product, version and
// language.

#include "platform/win32/wide_text.hpp"
#include "tt_version.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Propiedades {
    WORD idiomaDelRecurso = 0; // the resource's own, as resource viewers show it
    WORD idioma = 0;
    WORD paginaDeCodigos = 0;
    std::map<std::string, std::string> valores;
};

const std::vector<std::string> kNombres = {"CompanyName",      "FileDescription",  "FileVersion",
                                           "InternalName",     "LegalCopyright",   "OriginalFilename",
                                           "ProductName",      "ProductVersion"};

Propiedades Leer(const std::string& programa) {
    const std::wstring ruta = tt::platform::WideFromUtf8(programa);
    DWORD nada = 0;
    const DWORD tamano = GetFileVersionInfoSizeW(ruta.c_str(), &nada);
    EXPECT_NE(tamano, 0u) << programa << " no tiene recurso de versión";
    if (tamano == 0) return {};
    std::vector<char> datos(tamano);
    if (!GetFileVersionInfoW(ruta.c_str(), 0, tamano, datos.data())) return {};
    Propiedades leidas;
    if (HMODULE modulo = LoadLibraryExW(ruta.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
        EnumResourceLanguagesW(
            modulo, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
            [](HMODULE, LPCWSTR, LPCWSTR, WORD idioma, LONG_PTR destino) -> BOOL {
                *reinterpret_cast<WORD*>(destino) = idioma;
                return FALSE; // the first is the one
            },
            reinterpret_cast<LONG_PTR>(&leidas.idiomaDelRecurso));
        FreeLibrary(modulo);
    }
    struct Traduccion {
        WORD idioma;
        WORD pagina;
    }* traducciones = nullptr;
    UINT largo = 0;
    if (!VerQueryValueW(datos.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&traducciones), &largo) ||
        largo < sizeof(Traduccion)) {
        ADD_FAILURE() << programa << " no dice su idioma";
        return {};
    }
    leidas.idioma = traducciones->idioma;
    leidas.paginaDeCodigos = traducciones->pagina;
    wchar_t bloque[64];
    std::swprintf(bloque, 64, L"\\StringFileInfo\\%04x%04x\\", leidas.idioma, leidas.paginaDeCodigos);
    for (const std::string& nombre : kNombres) {
        wchar_t* valor = nullptr;
        UINT caracteres = 0;
        const std::wstring clave = bloque + tt::platform::WideFromUtf8(nombre);
        if (VerQueryValueW(datos.data(), clave.c_str(), reinterpret_cast<void**>(&valor), &caracteres) && caracteres > 0)
            leidas.valores[nombre] = tt::platform::Utf8FromWide(std::wstring(valor, caracteres - 1));
    }
    return leidas;
}

TEST(PropiedadesDeArchivo, LosProgramasDicenLoQueDiceElInstalador) {
    Propiedades instalador = Leer(TT_INSTALADOR);
    EXPECT_EQ(instalador.idioma, 0x040A) << "Spanish (Spain), NSIS's LANG_SPANISH";
    EXPECT_EQ(instalador.idiomaDelRecurso, 0x040A);
    EXPECT_EQ(instalador.valores["CompanyName"], "Equipo de TransTavoraVelmora");
    EXPECT_EQ(instalador.valores["LegalCopyright"], "© 2026 Equipo de TransTavoraVelmora");
    for (const std::string programa : {"TransTavoraVelmora", "transtavora"}) {
        SCOPED_TRACE(programa);
        Propiedades p = Leer(std::string(TT_BIN_DIR) + "/" + programa + ".exe");
        EXPECT_EQ(p.idioma, instalador.idioma);
        EXPECT_EQ(p.idiomaDelRecurso, instalador.idiomaDelRecurso);
        for (const char* comun : {"CompanyName", "LegalCopyright", "ProductName", "ProductVersion"})
            EXPECT_EQ(p.valores[comun], instalador.valores[comun]) << comun;
        EXPECT_EQ(p.valores["FileVersion"], TT_VERSION);
        EXPECT_EQ(p.valores["OriginalFilename"], programa + ".exe");
        EXPECT_EQ(p.valores["InternalName"], programa);
        EXPECT_FALSE(p.valores["FileDescription"].empty());
    }
}

} // namespace
