#pragma once
// The generated address records of the merge-printing tests and benchmark,
// with Qt alone, so that the benchmark's bare floor program can draw the
// same ones.
#include <QChar>
#include <QString>

namespace merge_print {

struct Address {
    QString nom, prenom, adresse, cp, ville;
};

// Record i (from 0): accented, its surname unique ("Dupré00001" ...).
inline Address AddressOf(int i)
{
    static const char* const firstNames[] = {"Léa", "Hugo", "Chloé", "Jérôme", "Inès", "Gaël", "Zoé", "Noël"};
    static const char* const towns[][2] = {
        {"69001", "Lyon"}, {"25000", "Besançon"}, {"45000", "Orléans"}, {"44000", "Nantes"}, {"06000", "Nice"}};
    const auto& town = towns[i % 5];
    return {QString::fromUtf8("Dupré%1").arg(i + 1, 5, 10, QChar('0')), QString::fromUtf8(firstNames[i % 8]),
            QString::fromUtf8("%1 rue des Érables").arg(i % 300 + 1), town[0], QString::fromUtf8(town[1])};
}

} // namespace merge_print
