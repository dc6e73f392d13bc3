/*
 * Leaves its arguments unused; the lone co_return is what makes the function a coroutine.
 */
#include "ui/widgets/MiseAJour.h"

QCoro::Task<> proposerMiseAJour(QWidget *, Fournisseurs &, bool)
{
    co_return;
}
