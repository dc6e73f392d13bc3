#pragma once

#include <QString>
#include <exception>

// The result of one synchronisation run: operations accepted and refused by the server during the run, changes
// received (skipped ones included), and the error that ended the run (none when it completed). Immutable value.
class BilanSync final
{
public:
    BilanSync() = default;
    BilanSync(int envoyees, int refusees, int recues, std::exception_ptr erreur = {});

    [[nodiscard]] int envoyees() const
    {
        return m_envoyees;
    }
    [[nodiscard]] int refusees() const
    {
        return m_refusees;
    }
    [[nodiscard]] int recues() const
    {
        return m_recues;
    }
    // The error that ended the run, or null when it completed.
    [[nodiscard]] std::exception_ptr erreur() const
    {
        return m_erreur;
    }
    [[nodiscard]] bool complete() const
    {
        return !m_erreur;
    }
    // The error's user-facing text (ErreurApi's message, or the exception's text); empty when it completed.
    [[nodiscard]] QString messageErreur() const;

    // True when the error is of class E (or derives from it).
    template <class E> [[nodiscard]] bool erreurEst() const
    {
        if (!m_erreur)
            return false;
        try {
            std::rethrow_exception(m_erreur);
        } catch (const E &) {
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    int m_envoyees = 0;
    int m_refusees = 0;
    int m_recues = 0;
    std::exception_ptr m_erreur;
};
