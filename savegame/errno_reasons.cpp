// The reasons for errno values, in Czech: shared by the saved-game files and the pictures on
// every system; codes that a system does not have are left out there.
#include "file_io.h"

#include <cerrno>

namespace valdorin::savefile {

namespace {
const char* const kNotRegular = "nejde o obyčejný soubor";
} // namespace

std::string reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
        return "přístup byl odepřen";
    case EROFS:
        return "disk je určen jen pro čtení";
    case ENOSPC:
        return "na disku není dost místa";
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "byla překročena kvóta disku";
    case EISDIR:
        return "pod tímto jménem je složka, ne soubor";
    case ENOTDIR:
        return "část cesty není složka";
    case ENAMETOOLONG:
        return "jméno souboru je příliš dlouhé";
    case ELOOP:
        return "cesta obsahuje příliš mnoho symbolických odkazů";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case EFBIG:
        return "soubor je příliš velký";
    case EIO:
        return "chyba vstupu a výstupu zařízení";
    case ENXIO:
        return kNotRegular; // a socket, or a device with nothing behind it
    case EAGAIN:
        return "soubor teď nelze číst bez čekání, zkuste to znovu";
    case EINTR:
        return "operace byla přerušena, zkuste to znovu";
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY:
        return "soubor právě používá jiný program";
    case ENODEV:
        return "zařízení se souborem není k dispozici";
    case EOVERFLOW:
        return "soubor je pro tento systém příliš velký";
    case EINVAL:
    case EOPNOTSUPP:
        return "tato operace není na tomto disku podporována";
    case ENOMEM:
        return "nedostatek paměti";
    case ENOLCK:
        return "soubor nelze zamknout";
#ifdef ESTALE
    case ESTALE:
#endif
        return "soubor na síťovém disku už není platný, otevřete jej znovu";
    case ETIMEDOUT:
    case ENOTCONN:
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
    case EHOSTUNREACH:
        return "síťový disk neodpovídá";
    case EXDEV:
        return "soubor nelze přesunout na jiný disk";
    case EMLINK:
        return "příliš mnoho odkazů na soubor";
    case EEXIST:
        return "soubor tohoto jména už existuje";
#ifdef ENOKEY
    case ENOKEY:
#endif
        return "zašifrovaná složka je zamčená";
    default:
        return "chyba systému číslo " + std::to_string(error);
    }
}

} // namespace valdorin::savefile
