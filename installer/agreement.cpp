// The licence agreements shown on the agreement page (lines end with CR LF).
#include "installer/setup_text.h"

namespace {

// The French agreement, chosen by AgreementText for kLanguageFrench. Each paragraph ends with one
// CR LF and is followed by an empty line, so paragraphs are separated by two CR LF pairs. The
// eight numbered clauses match kEnglish one for one, so a change to a clause here belongs in the
// English text too, or the two languages would show different terms.
const char16_t kFrench[] =
    u"CONTRAT DE LICENCE UTILISATEUR FINAL - KALIMO\r\n"
    u"\r\n"
    u"Le présent contrat est conclu entre vous et Orvane. En installant Kalimo, vous en acceptez les termes. "
    u"Si vous ne les acceptez pas, n'installez pas le logiciel.\r\n"
    u"\r\n"
    u"1. Licence. Orvane vous concède une licence personnelle, non exclusive et non cessible d'utilisation de "
    u"Kalimo, de son contenu et de ses voix sur les appareils de poche dont vous êtes l'utilisateur.\r\n"
    u"\r\n"
    u"2. Restrictions. Vous ne pouvez ni louer, ni prêter, ni revendre le logiciel, ni en extraire le contenu ou "
    u"les voix pour les diffuser, sauf dans la mesure où la loi applicable l'autorise expressément.\r\n"
    u"\r\n"
    u"3. Propriété. Le logiciel, son contenu et ses voix restent la propriété d'Orvane et de ses concédants. "
    u"La police chinoise est distribuée sous sa propre licence, jointe au logiciel.\r\n"
    u"\r\n"
    u"4. Contenu. Les adresses, numéros et informations touristiques sont donnés à titre indicatif. Vérifiez-les "
    u"avant de vous y fier ; Orvane ne garantit pas leur exactitude.\r\n"
    u"\r\n"
    u"5. Garantie. Le logiciel est fourni « en l'état », sans garantie d'aucune sorte, dans les limites permises "
    u"par la loi.\r\n"
    u"\r\n"
    u"6. Responsabilité. Orvane ne pourra être tenue responsable des dommages indirects résultant de "
    u"l'utilisation du logiciel ou de l'impossibilité de l'utiliser.\r\n"
    u"\r\n"
    u"7. Résiliation. La licence prend fin si vous ne respectez pas ces termes ; vous devez alors supprimer le "
    u"logiciel de vos appareils.\r\n"
    u"\r\n"
    u"8. Droit applicable. Le présent contrat est régi par le droit français.\r\n";

// The English agreement, shown for every language other than French. It uses escaped ASCII double
// quotes around "as is" where the French text uses guillemets, and keeps the same paragraph layout
// and clause numbering as kFrench.
const char16_t kEnglish[] =
    u"END-USER LICENCE AGREEMENT - KALIMO\r\n"
    u"\r\n"
    u"This agreement is between you and Orvane. By installing Kalimo you accept its terms. If you do not "
    u"accept them, do not install the software.\r\n"
    u"\r\n"
    u"1. Licence. Orvane grants you a personal, non-exclusive and non-transferable licence to use Kalimo, its "
    u"content and its voices on the handheld devices that you use.\r\n"
    u"\r\n"
    u"2. Restrictions. You may not rent, lend or resell the software, nor extract its content or voices to "
    u"distribute them, except as far as the applicable law expressly allows it.\r\n"
    u"\r\n"
    u"3. Ownership. The software, its content and its voices remain the property of Orvane and its licensors. "
    u"The Chinese font is distributed under its own licence, supplied with the software.\r\n"
    u"\r\n"
    u"4. Content. Addresses, telephone numbers and travel information are given for guidance only. Check them "
    u"before you rely on them; Orvane does not warrant that they are accurate.\r\n"
    u"\r\n"
    u"5. Warranty. The software is provided \"as is\", without warranty of any kind, to the extent permitted by "
    u"law.\r\n"
    u"\r\n"
    u"6. Liability. Orvane shall not be liable for indirect damages arising from the use of the software or "
    u"from being unable to use it.\r\n"
    u"\r\n"
    u"7. Termination. The licence ends if you do not comply with these terms; you must then delete the "
    u"software from your devices.\r\n"
    u"\r\n"
    u"8. Governing law. This agreement is governed by French law.\r\n";

}  // namespace

// Any value other than kLanguageFrench, including an unknown or out-of-range language, falls back
// to English. The pointer refers to a static array with its terminating zero, so it stays valid
// for the whole run and the caller neither copies nor frees it.
const char16_t* AgreementText(int language) { return language == kLanguageFrench ? kFrench : kEnglish; }
