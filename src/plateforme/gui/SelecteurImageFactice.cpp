/*
 * Answers choisir() without showing a dialog. The answer is not used up: repeated picks return the
 * same path until definirReponse() changes it.
 */
#include "plateforme/gui/SelecteurImageFactice.h"

SelecteurImageFactice::SelecteurImageFactice(QObject *parent)
    : SelecteurImage(parent)
{
}

SelecteurImageFactice::~SelecteurImageFactice() = default;

void SelecteurImageFactice::definirReponse(std::optional<QString> chemin)
{
    m_reponse = std::move(chemin);
}

int SelecteurImageFactice::choix() const
{
    return m_choix;
}

QCoro::Task<std::optional<QString>> SelecteurImageFactice::choisir(QWidget *)
{
    ++m_choix;
    co_return m_reponse;
}
