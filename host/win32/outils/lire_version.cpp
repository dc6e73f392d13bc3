// Test helper: writes a program's version block, its group icon 101 and its manifest as "key=value" lines.
// Usage: lire_version <program> <output file>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace
{

// Calls the conversion twice, first for the size and then for the bytes. With longueur at -1 the
// size includes the terminating null, which is then removed; with an explicit length nothing is
// removed.
std::string utf8(const wchar_t *texte, int longueur = -1)
{
    const int taille = WideCharToMultiByte(CP_UTF8, 0, texte, longueur, nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(taille), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texte, longueur, resultat.data(), taille, nullptr, nullptr);
    if (longueur < 0 && !resultat.empty())
        resultat.pop_back();
    return resultat;
}

#pragma pack(push, 2)
// Packing to 2 bytes keeps an entry at 14 bytes as stored in the resource. Default alignment would
// pad it to 16 and shift each entry after the first.
struct EntreeGroupeIcone {
    BYTE largeur;
    BYTE hauteur;
    BYTE couleurs;
    BYTE reserve;
    WORD plans;
    WORD bits;
    DWORD octets;
    WORD id;
};
struct GroupeIcone {
    WORD reserve;
    WORD type;
    WORD nombre;
    // Declared with one element, but the resource holds nombre of them in a row, so nombre is the
    // bound to use.
    EntreeGroupeIcone entrees[1];
};
#pragma pack(pop)

}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    FILE *sortie = _wfopen(argv[2], L"wb");
    if (!sortie)
        return 2;
    DWORD inutile = 0;
    const DWORD taille = GetFileVersionInfoSizeW(argv[1], &inutile);
    std::vector<unsigned char> bloc(taille);
    // A program without a version block gives size 0. Its lines are then left out, and this does
    // not change the exit code.
    if (taille && GetFileVersionInfoW(argv[1], 0, taille, bloc.data())) {
        const wchar_t *noms[] = { L"CompanyName",
            L"FileDescription",
            L"FileVersion",
            L"InternalName",
            L"LegalCopyright",
            L"OriginalFilename",
            L"ProductName",
            L"ProductVersion" };
        for (const wchar_t *nom : noms) {
            // The folder name is the language 0409 followed by the code page 04e4, in hexadecimal.
            // Strings stored under another pair are not found and write no line.
            const std::wstring chemin = std::wstring(L"\\StringFileInfo\\040904e4\\") + nom;
            wchar_t *valeur = nullptr;
            UINT longueur = 0;
            if (VerQueryValueW(bloc.data(), chemin.c_str(), reinterpret_cast<void **>(&valeur), &longueur))
                std::fprintf(sortie, "%s=%s\n", utf8(nom).c_str(), utf8(valeur).c_str());
        }
        VS_FIXEDFILEINFO *fixe = nullptr;
        UINT longueur = 0;
        if (VerQueryValueW(bloc.data(), L"\\", reinterpret_cast<void **>(&fixe), &longueur) && fixe)
            std::fprintf(sortie,
                "FixedFileVersion=%u.%u.%u.%u\nFixedProductVersion=%u.%u.%u.%u\n",
                unsigned(HIWORD(fixe->dwFileVersionMS)),
                unsigned(LOWORD(fixe->dwFileVersionMS)),
                unsigned(HIWORD(fixe->dwFileVersionLS)),
                unsigned(LOWORD(fixe->dwFileVersionLS)),
                unsigned(HIWORD(fixe->dwProductVersionMS)),
                unsigned(LOWORD(fixe->dwProductVersionMS)),
                unsigned(HIWORD(fixe->dwProductVersionLS)),
                unsigned(LOWORD(fixe->dwProductVersionLS)));
        WORD *traduction = nullptr;
        if (VerQueryValueW(
                bloc.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&traduction), &longueur)
            && longueur >= 4)
            std::fprintf(sortie, "Translation=%04x,%04x\n", traduction[0], traduction[1]);
    }

    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module) {
        if (HRSRC ressource = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* group icon */)) {
            const auto *groupe = static_cast<const GroupeIcone *>(LockResource(LoadResource(module, ressource)));
            std::string images;
            for (WORD i = 0; groupe && i < groupe->nombre; ++i) {
                const auto &entree = groupe->entrees[i];
                if (!images.empty())
                    images.push_back(',');
                // A stored width of 0 means 256, the same convention the icon generator writes.
                images.append(std::to_string(entree.largeur ? entree.largeur : 256));
                images.push_back('x');
                images.append(std::to_string(entree.bits));
            }
            std::fprintf(sortie, "Icone101=%s\n", images.c_str());
        }
        if (HRSRC ressource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* manifest */)) {
            const char *texte = static_cast<const char *>(LockResource(LoadResource(module, ressource)));
            // The resource has no guaranteed terminating null, so its length comes from
            // SizeofResource.
            const std::string manifeste(texte, SizeofResource(module, ressource));
            std::string ligne;
            // Line breaks are removed so that the whole manifest stays on one "key=value" line.
            for (char c : manifeste)
                if (c != '\r' && c != '\n')
                    ligne.push_back(c);
            std::fprintf(sortie, "Manifeste=%s\n", ligne.c_str());
        }
        // The resource pointers belong to the module, so it is released only after their last use.
        FreeLibrary(module);
    }
    return std::fclose(sortie) == 0 ? 0 : 1;
}
