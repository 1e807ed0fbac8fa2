/*
 * Translates the program's fixed texts into one of a few languages and chooses that language at
 * start-up. A flat table holds one row per text key and one cell per language in each row. TR
 * reads the cell for the global Language and uses the row's English cell wherever a cell holds
 * only a marker. SetLanguage decides Language once. It reads the first line of a per-user language
 * file and hands it, together with the system locale strings and the command line, to
 * ChooseLanguage, which weighs them and answers the language to store. Until SetLanguage runs,
 * Language is English, so TR gives usable texts at any time.
 */
#include "app/translateu.h"

#include "app/userconfigu.h"
#include "rtl/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Ties the last key to the key count, so appending a key after wSamstag without raising WordCount
// fails to compile. The table below is declared with exactly WordCount * LanguageCount cells: more
// initialisers do not compile, while fewer leave the last cells as empty views. Rows are matched
// to keys by position only. The labels in front of each row are comments the compiler never
// checks, so a row inserted or dropped in the middle shifts every later key onto a wrong text and
// still compiles. Keep one row per key, in the enum's order.
static_assert(wSamstag == WordCount - 1, "one row per key");
// Ties the last language to the language count in the same way. Each row of the table must hold
// exactly one cell per language, in the column order its heading names. TR steps through the table
// in strides of LanguageCount cells, so a row with one cell too many or too few puts every later
// row out of step. Unlike a missing row, that mistake is not caught by a length error unless the
// total count also changes.
static_assert(l_anderes == LanguageCount - 1, "one column per language");

// The language that every TR call reads. constinit makes it a constant-initialised static, set
// before any dynamic initialisation runs. So TR called from another file's static initialiser, or
// at any time before SetLanguage, still reads a valid language instead of depending on
// initialisation order. Only SetLanguage assigns it in this file, and nothing here resets it
// afterwards.
constinit TLanguage Language = l_en;

// Columns: German, English, French, Spanish, other. "it", "fr" and "es" mark
// a cell without a translation of its own.
constinit const std::string_view WORDS[WordCount * LanguageCount] = {
    /* wdatei                                 */ "Datei", "File", "Fichier", "Archivo", "it",
    /* wbearbeiten                            */ "Bearbeiten", "Edit", "Édition", "Editar", "it",
    /* woeffnen                               */ "Öffnen", "Open", "Ouvrir", "Abrir", "it",
    /* wminimum                               */ "Minimum", "Minimum", "Minimum", "Mínimo", "it",
    /* wmaximum                               */ "Maximum", "Maximum", "Maximum", "Máximo", "it",
    /* wmittelwert                            */ "Mittelwert", "Average", "Moyenne", "Promedio", "it",
    /* wsabweichung                           */ "Standardab.", "S.-Deviation", "Déviation stand.", "Desviación est.", "it",
    /* w95perzentil                           */ "95. Perzentil", "95th percentile", "95e centile", "Percentil 95", "it",
    /* wflankenrate                           */ "Flanken/h", "Edges/h", "Fronts/h", "Flancos/h", "it",
    /* wanstieg                               */ "Abs. Anstieg", "Abs. increment", "Hausse abs.", "Aumento abs.", "it",
    /* wrelanstieg                            */ "Rel. Anstieg", "Rel. increment", "Hausse rel.", "Aumento rel.", "it",
    /* wsteigung                              */ "Steigung", "Slope", "Pente", "Pendiente", "it",
    /* wschwelle                              */ "Abs. Schwelle", "Abs. threshold", "Seuil abs.", "Umbral abs.", "it",
    /* wskalierung                            */ "Skalierung", "Scaling", "Échelle", "Escala", "it",
    /* wwertoben                              */ "Wert oben", "Value at top", "Valeur en haut", "Valor arriba", "it",
    /* wbittekommentar                        */ "Bitte geben Sie Ihren Kommentar zu dieser Stelle ein.", "Please enter your comment for this position.", "Veuillez saisir votre commentaire pour cette position.", "Por favor, introduzca su comentario para esta posición.", "it",
    /* wbittekanal                            */ "Bitte zuerst einen Kanal auswählen", "Please select a channel first", "Veuillez d'abord sélectionner un canal", "Por favor, seleccione primero un canal", "it",
    /* wfrage                                 */ "Frage", "Question", "Question", "Pregunta", "it",
    /* wfrkanalloeschen                       */ "Kanal %0 wirklich endgültig löschen?", "Really delete channel %0?", "Vraiment effacer le canal %0?", "¿Definitivamente borrar el canal %0?", "it",
    /* wkanalname                             */ "Kanalname", "Channel name", "Nom du canal", "Nombre del canal", "it",
    /* wlade                                  */ "Lade", "Loading", "Chargement", "Cargando", "it",
    /* wungueltigedatei                       */ "Ungültige Datei", "Invalid file", "Fichier non valide", "Archivo no válido", "it",
    /* wloeschen                              */ "Löschen", "Delete", "Effacer", "Borrar", "it",
    /* wschwellenwerthint                     */ "Hier den absoluten Schwellenwert zum Markieren von Flanken herunterziehen", "Pull down absolute threshold value for marking edges here", "Tirez ici vers le bas le seuil absolu pour marquer les fronts", "Arrastre aquí hacia abajo el umbral absoluto para marcar los flancos", "it",
    /* wspeichere                             */ "Speichere", "Saving", "Enregistrement", "Guardando", "it",
    /* wAnsicht                               */ "Ansicht", "View", "Affichage", "Ver", "it",
    /* wKanal                                 */ "Kanal", "Channel", "Canal", "Canal", "it",
    /* wExtras                                */ "Extras", "Extras", "Outils", "Extras", "it",
    /* wHilfe                                 */ "Hilfe", "Help", "Aide", "Ayuda", "it",
    /* wZoom                                  */ "Zoom", "Zoom", "Zoom", "Zoom", "it",
    /* wBeenden                               */ "Beenden", "Quit", "Quitter", "Salir", "it",
    /* wKommentar                             */ "Kommentar", "Comment", "Commentaire", "Comentario", "it",
    /* wSpeichern                             */ "Speichern", "Save", "Enregistrer", "Guardar", "it",
    /* wSpeichernUnter                        */ "Speichern unter", "Save as", "Enregistrer sous", "Guardar como", "it",
    /* wGraphKopieren                         */ "Grafik kopieren", "Copy graph", "Copier le graphique", "Copiar gráfico", "it",
    /* wBesonderheitenMarkieren               */ "Besonderheiten markieren", "Mark oddities", "Marquer les particularités", "Marcar particularidades", "it",
    /* wUeber                                 */ "Über", "About", "À propos", "Acerca de", "it",
    /* wAlles                                 */ "Alles", "All", "Tout", "Todo", "it",
    /* wHistogrammeKopieren                   */ "Histogramme kopieren", "Copy histograms", "Copier les histogrammes", "Copiar histogramas", "it",
    /* wskAuto                                */ "Auto", "Auto", "Auto", "Auto", "it",
    /* wAllesKopieren                         */ "Alles kopieren", "Copy all", "Tout copier", "Copiar todo", "it",
    /* wSkManu                                */ "Manuell", "Manual", "Manuel", "Manual", "it",
    /* wFlankenAnzeige                        */ "Flankenanzeige", "Edge Display", "Affichage des fronts", "Mostrar flancos", "it",
    /* wBesonderheitenloeschen                */ "Besonderheiten löschen", "Delete peculiarities", "Effacer les particularités", "Borrar particularidades", "it",
    /* wKanalLoeschen                         */ "Kanal löschen", "Delete channel", "Effacer le canal", "Borrar canal", "it",
    /* wKanalUmbenennen                       */ "Kanal umbenennen", "Rename channel", "Renommer le canal", "Renombrar canal", "it",
    /* wEinheitenUmrechnen                    */ "Einheiten umrechnen", "Convert units", "Convertir les unités", "Convertir unidades", "it",
    /* wFlankenkriteriensetzen                */ "Flankenkriterien setzen", "Set edge criteria", "Définir les critères de front", "Definir criterios de flanco", "it",
    /* wKanaele                               */ "Kanäle", "Channels", "Canaux", "Canales", "it",
    /* wYSkalierung                           */ "Y-Skalierung", "Y-Scale", "Échelle Y", "Escala Y", "it",
    /* wschon                                 */ "schon", "already", "déjà", "ya", "it",
    /* wnoch                                  */ "noch", "still", "encore", "aún", "it",
    /* wgesamt                                */ "gesamt", "total", "total", "total", "it",
    /* wfertigum                              */ "fertig um", "completed at", "terminé à", "terminado a las", "it",
    /* wAbsoluterAnstieg                      */ "Absoluter Anstieg", "Absolute increment", "Hausse absolue", "Aumento absoluto", "it",
    /* wRelativerAnstieg                      */ "Relativer Anstieg  X[t+a]/X[t]", "Relative increment  X[t+a]/X[t]", "Hausse relative  X[t+a]/X[t]", "Aumento relativo  X[t+a]/X[t]", "it",
    /* wFlankensteigung                       */ "Flankensteigung", "Slope", "Pente du front", "Pendiente del flanco", "it",
    /* wabsoluterSchwellenwert                */ "Absoluter Schwellenwert", "Absolute threshold", "Seuil absolu", "Umbral absoluto", "it",
    /* wflankenkriterium                      */ "Flankenkriterium", "Edge criterion", "Critère de front", "Criterio de flanco", "it",
    /* wEingang                               */ "Eingang", "Input", "Entrée", "Entrada", "it",
    /* wAusgang                               */ "Ausgang", "Output", "Sortie", "Salida", "it",
    /* wEinheit                               */ "Einheit", "Unit", "Unité", "Unidad", "it",
    /* wBeispielwerte                         */ "Beispielwerte", "Example values", "Valeurs d'exemple", "Valores de ejemplo", "it",
    /* wFormel                                */ "Formel", "Formula", "Formule", "Fórmula", "it",
    /* wAnzeige                               */ "Anzeige", "Display", "Affichage", "Pantalla", "it",
    /* wSekunden                              */ "Sekunden", "Seconds", "Secondes", "Segundos", "it",
    /* wMinuten                               */ "Minuten", "Minutes", "Minutes", "Minutos", "it",
    /* wStunden                               */ "Stunden", "Hours", "Heures", "Horas", "it",
    /* wTage                                  */ "Tage", "Days", "Jours", "Días", "it",
    /* wSekunde                               */ "eine Sekunde", "one second", "une seconde", "un segundo", "it",
    /* wMinute                                */ "eine Minute", "one minute", "une minute", "un minuto", "it",
    /* wStunde                                */ "eine Stunde", "one hour", "une heure", "una hora", "it",
    /* wTag                                   */ "ein Tag", "one day", "un jour", "un día", "it",
    /* wRechtsklickKommentar                  */ "Rechtsklick für Kommentar", "Right-click for comment", "Clic droit pour un commentaire", "Clic derecho para comentario", "it",
    /* wSichtbareKommentareLoeschen           */ "Sichtbare Kommentare löschen", "Delete visible comments", "Effacer les commentaires visibles", "Borrar comentarios visibles", "it",
    /* wExistierendeDateiOeffnen              */ "Existierende Datei öffnen", "Open existing file", "Ouvrir un fichier existant", "Abrir archivo existente", "it",
    /* wfuerAlleKanaeleUebernehmen            */ "für alle Kanäle übernehmen", "apply to all channels", "appliquer à tous les canaux", "aplicar a todos los canales", "it",
    /* wVorgabewert                           */ "Vorgabewert", "Default value", "Valeur par défaut", "Valor predeterminado", "it",
    /* wSumme                                 */ "Summe", "Total", "Somme", "Suma", "it",
    /* wdoSpeichern                           */ "Speichern", "Save", "Enregistrer", "Guardar", "it",
    /* wdontSpeichern                         */ "NICHT speichern", "Do NOT Save", "NE PAS enregistrer", "NO guardar", "it",
    /* wdontClose                             */ "Abbrechen", "Cancel", "Annuler", "Cancelar", "it",
    /* wspeichernfrage                        */ "Möchten Sie Ihre Änderungen an der aktuellen Datei speichern?", "Do you wish to save your changes to the current document?", "Voulez-vous enregistrer vos modifications du fichier courant?", "¿Quisiera Ud. guardar sus cambios en el archivo presente?", "it",
    /* wOK                                    */ "OK", "OK", "OK", "Aceptar", "it",
    /* wAbbrechen                             */ "Abbrechen", "Cancel", "Annuler", "Cancelar", "Annulla",
    /* wJa                                    */ "Ja", "Yes", "Oui", "Sí", "Sì",
    /* wNein                                  */ "Nein", "No", "Non", "No", "No",
    /* wGrundeinstellungen                    */ "Grundeinstellungen", "Basic settings", "Réglages de base", "Ajustes básicos", "it",
    /* wSensoren                              */ "Sensoren", "Sensors", "Capteurs", "Sensores", "it",
    /* wHardware                              */ "Hardware", "Hardware", "Matériel", "Hardware", "it",
    /* wtimerloeschen                         */ "Timer löschen", "Cancel timer", "Annuler la minuterie", "Cancelar temporizador", "it",
    /* wtimerneu                              */ "Timer einstellen", "Timer setting", "Réglage de la minuterie", "Ajuste del temporizador", "it",
    /* wGrundzustand                          */ "Grundzustand", "Default setting", "Réglage par défaut", "Ajuste predeterminado", "it",
    /* wZurueck                               */ "Zurück", "Back", "Retour", "Atrás", "it",
    /* wWeiter                                */ "Weiter", "Forward", "Suivant", "Siguiente", "it",
    /* wAnfang                                */ "Willkommen", "Welcome", "Bienvenue", "Bienvenido", "it",
    /* wEinschalten                           */ "Einschalten", "Start", "Démarrer", "Iniciar", "it",
    /* wAusschalten                           */ "Ausschalten", "Stop", "Arrêter", "Detener", "it",
    /* wModus                                 */ "Modus", "Mode", "Mode", "Modo", "it",
    /* wZeitstellen                           */ "Zeit stellen", "Set time", "Régler l'heure", "Ajustar la hora", "it",
    /* wFertig                                */ "Fertig", "Completed", "Terminé", "Terminado", "it",
    /* wEin                                   */ "Ein", "On", "Marche", "Encendido", "it",
    /* wAus                                   */ "Aus", "Off", "Arrêt", "Apagado", "it",
    /* wEineEinstellung                       */ "Eine Einstellung", "One setting", "Un réglage", "Un ajuste", "it",
    /* wEinstellungen                         */ "Einstellungen", "Settings", "Réglages", "Ajustes", "it",
    /* wDatum                                 */ "Datum", "Date", "Date", "Fecha", "it",
    /* wUhrzeit                               */ "Uhrzeit", "Time", "Heure", "Hora", "it",
    /* wOrtszeit                              */ "Zeit aktualisieren", "Update time", "Mettre l'heure à jour", "Actualizar la hora", "it",
    /* wZeitsetzen                            */ "Zeit setzen", "Set time", "Régler l'heure", "Ajustar la hora", "it",
    /* wEreignisneu                           */ "Neues Ereignis", "New event", "Nouvel événement", "Nuevo evento", "it",
    /* wEreignisAendern                       */ "Ereignis ändern", "Change event", "Modifier l'événement", "Cambiar evento", "it",
    /* wEreignisLoeschen                      */ "Ereignis löschen", "Delete event", "Effacer l'événement", "Borrar evento", "it",
    /* wVerrigeln                             */ "Verriegeln", "Lock", "Verrouiller", "Bloquear", "it",
    /* wNochBearbeiten                        */ "Weiter bearbeiten", "Continue editing", "Continuer l'édition", "Seguir editando", "it",
    /* wEndeBestimmen                         */ "Ende bestimmen", "Determine end", "Déterminer la fin", "Determinar el final", "it",
    /* wAktion                                */ "Aktion", "Action", "Action", "Acción", "it",
    /* wLangzeitaufzeichnung                  */ "Langzeitaufzeichnung", "Long term recording", "Enregistrement de longue durée", "Registro de larga duración", "it",
    /* wPersoenlicheEinstellungen             */ "Persönliche Einstellungen", "Customized settings", "Réglages personnalisés", "Ajustes personalizados", "it",
    /* wMagnetfeld                            */ "Magnetfeld", "Magnetic Field", "Champ magnétique", "Campo magnético", "it",
    /* wEFeld                                 */ "Elektrisches Feld", "Electric Field", "Champ électrique", "Campo eléctrico", "it",
    /* wAnfangSeitenText                      */ "", "", "", "", "",
    /* wEinschaltenSeitenText                 */ "", "", "", "", "",
    /* wAusschaltenSeitenText                 */ "", "", "", "", "",
    /* wModusSeitenText                       */ "", "", "", "", "",
    /* wZeitStellenSeitenText                 */ "", "", "", "", "",
    /* wFertigSeitenText                      */ "", "", "", "", "",
    /* wCh4Mod                                */ "Kanal 4", "Channel 4", "Canal 4", "Canal 4", "it",
    /* wMZ                                    */ "M Z", "M Z", "M Z", "M Z", "M Z",
    /* wEY                                    */ "E Y", "E Y", "E Y", "E Y", "E Y",
    /* wEErde                                 */ "E geerdet", "E grounded", "E mis à la terre", "E conectado a tierra", "it",
    /* wEKoerper                              */ "Körperspannung", "Body voltage", "Tension corporelle", "Tensión corporal", "it",
    /* wTonsignal                             */ "Tonsignal", "Audo signal", "Signal sonore", "Señal acústica", "it",
    /* wTonsignalSeitenText                   */ "", "", "fr", "es", "it",
    /* wLangzeitaufzeichnungsassistent        */ "Langzeitaufzeichnungsassistent", "Long term recording assistant", "Assistant d'enregistrement de longue durée", "Asistente de registro de larga duración", "it",
    /* wZeitpunkte                            */ "Zeitpunkte", "Events", "Événements", "Eventos", "it",
    /* wSignalbewertung                       */ "Signalbewertung", "Signal evaluation", "Évaluation du signal", "Evaluación de la señal", "it",
    /* w3d                                    */ "3D", "3D", "3D", "3D", "3D",
    /* wTon                                   */ "Ton", "Sound", "Son", "Sonido", "it",
    /* wLog                                   */ "Log", "Log", "Log", "Log", "it",
    /* wnichtLoeschen                         */ "nicht löschen", "do not delete", "ne pas effacer", "no borrar", "it",
    /* wzeitpunktloeschenfrage                */ "", "", "", "", "",
    /* wHinzufuegen                           */ "hinzufügen", "add", "ajouter", "añadir", "it",
    /* wGesperrt                              */ "gesperrt", "locked", "verrouillé", "bloqueado", "it",
    /* wAuto                                  */ "Auto", "Auto", "Auto", "Auto", "it",
    /* wBand                                  */ "Band", "Band", "Bande", "Banda", "it",
    /* wFreq                                  */ "Kodierung der Frequenz-LEDs", "Coding of Frequency-LEDs", "Codage des LED de fréquence", "Codificación de los LED de frecuencia", "it",
    /* wBody                                  */ "Körperspannung", "Body voltage", "Tension corporelle", "Tensión corporal", "it",
    /* wHochpass                              */ "Hochpassfilter zur Erleichterung von Freihandmessungen (für E-Felder nur, falls vorhanden)", "High-pass filter to facilitate freehand measurements (for E-fields only if equipped)", "Filtre passe-haut pour faciliter les mesures à main levée (pour les champs E seulement si équipé)", "Filtro paso alto para facilitar las mediciones a mano alzada (para campos E solo si está equipado)", "it",
    /* wmagnEinheit                           */ "Magnetische Einheit", "Magnetic unit", "Unité magnétique", "Unidad magnética", "it",
    /* wHolster                               */ "Holster (beeinflusst nur die E-Feld-Messung (max. 10%, nur Z-Achse))", "Holster (only influences the E-field-measurement (max. 10%, Z-axis only))", "Étui (n'influence que la mesure du champ E (max. 10%, axe Z seulement))", "Funda (solo influye en la medición del campo E (máx. 10%, solo eje Z))", "it",
    /* wVon                                   */ "von", "from", "de", "desde", "it",
    /* wBis                                   */ "bis", "to", "à", "hasta", "it",
    /* wZeit                                  */ "Zeit", "Time", "Temps", "Tiempo", "it",
    /* wimmerLog                              */ "immer loggen", "always log", "toujours enregistrer", "registrar siempre", "it",
    /* wnurbeiLog                             */ "nur bei \"Log\"", "only at \"log\"", "seulement sur \"Log\"", "solo con \"Log\"", "it",
    /* wTausenderzeichen                      */ "Tausendertrennzeichen", "Thousands symbol", "Séparateur de milliers", "Separador de miles", "it",
    /* wUeberschriftsetzen                    */ "Überschrift setzen", "Set title", "Définir le titre", "Definir título", "it",
    /* wCopyHistoDate                         */ "Histogrammdaten kopieren", "Copy histogram data", "Copier les données de l'histogramme", "Copiar datos del histograma", "it",
    /* wBenutzerergonomie                     */ "Benutzerergonomie", "User's ergonomics", "Ergonomie d'utilisation", "Ergonomía de uso", "it",
    /* wLogmodus                              */ "Logmodus", "Log mode", "Mode d'enregistrement", "Modo de registro", "it",
    /* wLEDBlinkModus                         */ "LED-Frequenzanzeige (falls vorhanden)", "LED frequency indication (if equipped)", "Indication de fréquence par LED (si équipé)", "Indicación de frecuencia por LED (si está equipado)", "it",
    /* wMessung                               */ "Messung", "Measurement", "Mesure", "Medición", "it",
    /* wWerte                                 */ "Werte", "Values", "Valeurs", "Valores", "it",
    /* wZeitsteuerung                         */ "Zeitsteuerung", "Timer", "Minuterie", "Temporizador", "it",
    /* wkeine                                 */ "keine", "none", "aucun", "ninguno", "it",
    /* wwirdvomeinschaltereingeschaltet       */ "wird vom Einschalter eingeschaltet", "to be activated by switch", "activé par l'interrupteur", "se activa con el interruptor", "it",
    /* wMinus                                 */ "Zusätzlich im LCD: \"-\" hinter der Zahl", "Additionally in the LCD: \"-\" behind the figure", "En plus sur l'écran LCD: \"-\" après le chiffre", "Además en la pantalla LCD: \"-\" detrás de la cifra", "it",
    /* wt                                     */ "Zusätzlich im LCD: \"t\" hinter der Zahl", "Additionally in the LCD: \"t\" behind the figure", "En plus sur l'écran LCD: \"t\" après le chiffre", "Además en la pantalla LCD: \"t\" detrás de la cifra", "it",
    /* whusw                                  */ "Zusätzlich im LCD: K/H/X", "Additionally in the LCD: K/H/X", "En plus sur l'écran LCD: K/H/X", "Además en la pantalla LCD: K/H/X", "it",
    /* wkomma                                 */ "Zusätzlich im LCD: ,", "Additionally in the LCD: ,", "En plus sur l'écran LCD: ,", "Además en la pantalla LCD: ,", "it",
    /* wschraegstrich                         */ "Zusätzlich im LCD: /", "Additionally in the LCD: /", "En plus sur l'écran LCD: /", "Además en la pantalla LCD: /", "it",
    /* wbeibatterieleer                       */ "Schalter oder leere Batterie", "Switch or empty battery", "Interrupteur ou pile vide", "Interruptor o batería agotada", "it",
    /* waus24Stunden                          */ "nach 24 Stunden", "after 24 hours", "après 24 heures", "después de 24 horas", "it",
    /* waus36Stunden                          */ "nach 36 Stunden", "after 36 hours", "après 36 heures", "después de 36 horas", "it",
    /* wausinnstunden                         */ "nach n Stunden", "after n hours", "après n heures", "después de n horas", "it",
    /* wzuvorgegebenerzeit                    */ "zu vorgegebener Zeit", "at given time", "à l'heure indiquée", "a la hora indicada", "it",
    /* wnach                                  */ "nach", "after", "après", "después de", "it",
    /* wnachstd                               */ "Stunden", "Hours", "Heures", "Horas", "it",
    /* wnachtag                               */ "Tage", "Days", "Jours", "Días", "it",
    /* wlogeinstellungen                      */ "Logeinstellungen", "Log settings", "Réglages d'enregistrement", "Ajustes de registro", "it",
    /* wintervall                             */ "Aufzeichnungsrate", "Recording rate", "Cadence d'enregistrement", "Frecuencia de registro", "it",
    /* wmaxmin                                */ "Aufgezeichnet wird...", "Average/Maximum", "fr", "es", "it",
    /* w3dkanalbew                            */ "3D-Kanal", "3D-Channel", "Canal 3D", "Canal 3D", "it",
    /* wch4bew                                */ "Kanal 4", "Channel 4", "Canal 4", "Canal 4", "it",
    /* wisotrop                               */ "Isotrop", "Isotropic", "Isotrope", "Isótropo", "it",
    /* wachsenspezifisch                      */ "Achsenspezifisch", "Specific to axis", "Par axe", "Por eje", "it",
    /* wrmswert                               */ "Effektivwert", "RMS value", "Valeur efficace", "Valor eficaz", "it",
    /* wspitzenwert                           */ "Spitzenwert", "Peak value", "Valeur de crête", "Valor de pico", "it",
    /* wMesswert                              */ "Messwert", "Measured value", "Valeur mesurée", "Valor medido", "it",
    /* wEinheiten                             */ "Einheiten", "Units", "Unités", "Unidades", "it",
    /* wextEingang                            */ "Externer Eingang", "External input", "Entrée externe", "Entrada externa", "it",
    /* wanzeinhHF                             */ "Anzeigeeinheit HF", "Display unit HF", "Unité d'affichage HF", "Unidad de visualización HF", "it",
    /* wLEDs                                  */ "Leuchtdioden", "Light emitting diodes", "Diodes électroluminescentes", "Diodos luminosos", "it",
    /* wAnzeigeeinstellungen                  */ "Anzeigeeinstellungen", "Display settings", "Réglages de l'affichage", "Ajustes de pantalla", "it",
    /* wrotblinkeinheit                       */ "rot blinkende Einheiten-LED", "red blinking unit LED", "LED d'unité rouge clignotante", "LED de unidad roja intermitente", "it",
    /* wsonstiges                             */ "Sonstiges", "Miscellaneous", "Divers", "Varios", "it",
    /* wlogwann                               */ "wann loggen", "when to log", "quand enregistrer", "cuándo registrar", "it",
    /* wAPO                                   */ "Automatische Abschaltung", "Auto Power Off", "fr", "es", "it",
    /* wmit                                   */ "mit", "with", "avec", "con", "it",
    /* wohne                                  */ "ohne", "without", "sans", "sin", "it",
    /* wElektrostatiksensor                   */ "Elektrostatiksensor", "Electrostatic sensor", "Capteur électrostatique", "Sensor electrostático", "it",
    /* wmagnetostatiksensor                   */ "Magnetostatiksensor", "Magnetostatic sensor", "Capteur magnétostatique", "Sensor magnetostático", "it",
    /* torvin                                 */ "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)", "Torvin or Maxel (standalone)",
    /* torvinmaxel                            */ "Torvin plus Maxel (opt.)", "Torvin plus Maxel (opt.)", "Torvin plus Maxel (opt.)", "Torvin plus Maxel (opt.)", "Torvin plus Maxel (opt.)",
    /* whf2u                                  */ "HF 2,000 µW/m²", "HF 2.000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²", "HF 2,000 µW/m²",
    /* whf20u                                 */ "HF 20,00 µW/m²", "HF 20.00 µW/m²", "HF 20,00 µW/m²", "HF 20,00 µW/m²", "HF 20,00 µW/m²",
    /* whf200u                                */ "HF 200,0 µW/m²", "HF 200.0 µW/m²", "HF 200,0 µW/m²", "HF 200,0 µW/m²", "HF 200,0 µW/m²",
    /* whf2m                                  */ "HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²", "HF 2000 µW/m²",
    /* whf20m                                 */ "HF 20,00 mW/m²", "HF 20.00 mW/m²", "HF 20,00 mW/m²", "HF 20,00 mW/m²", "HF 20,00 mW/m²",
    /* wAktiveAnzeigen                        */ "rot = dominierende Frequenz, gelb = zweite, grün = Frequenzbereich (RUHIGE Anzeige)", "red = dominating frequency, yellow = second, green = frequency range (STEADY display)", "rouge = fréquence dominante, jaune = deuxième, vert = plage de fréquences (affichage STABLE)", "rojo = frecuencia dominante, amarillo = segunda, verde = rango de frecuencias (indicación ESTABLE)", "it",
    /* wProzentual                            */ "rot = >50%; gelb = <50%; grün = <10% (UNRUHIGE Anzeige, mehr Information)", "red = >50%; yellow = <50%; green = <10% (UNSTEADY display, more information)", "rouge = >50%; jaune = <50%; vert = <10% (affichage INSTABLE, plus d'informations)", "rojo = >50%; amarillo = <50%; verde = <10% (indicación INESTABLE, más información)", "it",
    /* wLadezustand                           */ "Lademodus", "Load mode", "Mode de charge", "Modo de carga", "it",
    /* wWertauswahl                           */ "Wertauswahl", "Value choice", "Choix des valeurs", "Selección de valores", "it",
    /* wMinimalerZeitschritt                  */ "Minimaler Zeitschritt", "Minimum timestep", "Pas de temps minimal", "Paso de tiempo mínimo", "it",
    /* wAusgabedatei                          */ "Ausgabedatei", "Output file", "Fichier de sortie", "Archivo de salida", "it",
    /* wZeitverschiebung                      */ "Zeitverschiebung", "Time difference", "Décalage horaire", "Diferencia horaria", "it",
    /* wAlle                                  */ "Alle", "All", "Tous", "Todos", "it",
    /* wAusgewaehlte                          */ "Ausgewählte", "Selected", "Sélectionnés", "Seleccionados", "it",
    /* wDurchschnitt                          */ "Durchschnitt", "Average", "Moyenne", "Promedio", "it",
    /* wDerMittelwertdesIntervalls            */ "...der Mittelwert des Intervalls", "...the average of the interval", "...la moyenne de l'intervalle", "...el promedio del intervalo", "it",
    /* wDerMaximalwertdesIntervalls           */ "...der Maximalwert des Intervalls", "...the maximum of the interval", "...le maximum de l'intervalle", "...el máximo del intervalo", "it",
    /* wXYZEinstellung                        */ "XYZ-Einstellung", "XYZ-settings", "Réglages XYZ", "Ajustes XYZ", "it",
    /* wDatenaufzeichnung                     */ "Datenaufzeichnung", "Data recording", "Enregistrement des données", "Registro de datos", "it",
    /* wnurisotropklbda                       */ "Nur isotroper Wert (kürzere Ladezeiten bei der Auswertung)", "Isostopic value only, (shorter loading times while evaluating)", "Valeur isotrope seulement (temps de chargement plus courts lors de l'évaluation)", "Solo valor isótropo (tiempos de carga más cortos en la evaluación)", "it",
    /* wachsenspezifischeaufzmesswfrq         */ "Achsenspezifische Aufzeichnung von Messwerten und Frequenzen", "Direction specific recordng of measurement values and frequencies", "Enregistrement par axe des valeurs mesurées et des fréquences", "Registro por eje de los valores medidos y las frecuencias", "it",
    /* wmagnetischeFlussdichte                */ "Magnetische Flussdichte", "Magnetic flux density", "Densité de flux magnétique", "Densidad de flujo magnético", "it",
    /* welektrischeFeldstaerke                */ "Elektrische Feldstärke", "Electric field strength", "Intensité du champ électrique", "Intensidad de campo eléctrico", "it",
    /* wlogSignalbewertung                    */ "Signalbewertung", "Signal processing", "Traitement du signal", "Procesamiento de la señal", "it",
    /* wtrmsmittelwert                        */ "tRMS (Mittelwert; vor allem für Magnetfelder zu wählen)", "tRMS (average value; to be selected mainly for magnetic fields)", "tRMS (valeur moyenne; à choisir surtout pour les champs magnétiques)", "tRMS (valor medio; a elegir sobre todo para campos magnéticos)", "it",
    /* wpeakspitzenwert                       */ "Peak (Spitzenwert)", "Peak value", "Valeur de crête", "Valor de pico", "it",
    /* wMesskanaleinstellung                  */ "Einstellung des 4. Messkanals", "4th measurement channel setting", "Réglage du 4e canal de mesure", "Ajuste del 4.º canal de medición", "it",
    /* wmkdatenaufzeichnung                   */ "Datenaufzeichnung", "Data recording", "Enregistrement des données", "Registro de datos", "it",
    /* wmkelektrischefeldsty                  */ "Elektrische Feldstärke Y-Richtung (oder angeschlossene Sonde)", "Electrical field strength Y-direction (or connected probe)", "Intensité du champ électrique direction Y (ou sonde connectée)", "Intensidad de campo eléctrico dirección Y (o sonda conectada)", "it",
    /* wmkmagnflussdichtez                    */ "Magnetische Flussdichte Z-Richtung", "Magnetic flux density Z-direction", "Densité de flux magnétique direction Z", "Densidad de flujo magnético dirección Z", "it",
    /* hfselection                            */ "HF-Auswahl", "HF Selection", "fr", "es", "it",
    /* wmkhfanalysermessbereich               */ "Gewählter Messbereich am HF-Analyser ", "Selected measurement range on the HF-Analyser ", "Plage de mesure choisie sur l'analyseur HF ", "Rango de medición seleccionado en el analizador HF ", "it",
    /* wmkelektrostatiksonde                  */ "Elektrostatiksonde", "Electrostatic probe", "Sonde électrostatique", "Sonda electrostática", "it",
    /* wmkmagnetostatiksonde                  */ "Magnetostatiksonde", "Magnetostatic probe", "Sonde magnétostatique", "Sonda magnetostática", "it",
    /* wAnzeigeeinheiten                      */ "Anzeigeeinheit", "Display unit", "Unité d'affichage", "Unidad de visualización", "it",
    /* wACDCEingang                           */ "AC/DC-Eingang", "AC/DC input", "fr", "es", "it",
    /* wHochfrequenz                          */ "Hochfrequenz", "High frequency", "Haute fréquence", "es", "it",
    /* wbelpowerschalter                      */ "Ein/Aus-Schalter", "Power-switch", "Interrupteur marche/arrêt", "Interruptor de encendido", "it",
    /* wqon                                   */ "\"On\"", "\"On\"", "\"On\"", "\"On\"", "it",
    /* wqlog                                  */ "\"Log\"", "\"Log\"", "\"Log\"", "\"Log\"", "it",
    /* wmitaufzeichnung                       */ "Normalbetrieb: Aufzeichnung mit „Log“ aktiviert", "Normal mode: Recording activated with “Log”", "Mode normal: enregistrement activé par «Log»", "Modo normal: registro activado con “Log”", "it",
    /* wohneaufzeichnung                      */ "Dauerlog: Die Aufzeichnung beginnt beim Einschalten des Geräts", "Permanent log: Recording starts when switching on the device", "Enregistrement permanent: l'enregistrement démarre à la mise en marche de l'appareil", "Registro permanente: el registro comienza al encender el aparato", "it",
    /* wjeweilsaktuelleschalterstellungen     */ "Jeweils aktuelle Schalterstellungen übernehmen", "Apply current switch settings", "Appliquer les positions actuelles des commutateurs", "Aplicar las posiciones actuales de los interruptores", "it",
    /* wobengewaehltevoreinstellung           */ "Oben gewählte Einstellungen übernehmen", "Apply settings selected above", "Appliquer les réglages choisis ci-dessus", "Aplicar los ajustes seleccionados arriba", "it",
    /* wLogIsotropie                          */ "Isotropie", "Isotropy", "fr", "es", "it",
    /* weinfachdvgijmwd                       */ "Einfache Nutzung: Die grünen LEDs zeigen den voreingestellten Frequenzbereich im jeweiligen Messbereich, die rote LED zeigt nur die dominierende Frequenz.", "Basic use: Green LEDs show the preset frequency range in the respective measurement range, the red LED shows the dominant frequency only.", "Utilisation simple: les LED vertes indiquent la plage de fréquences préréglée dans la plage de mesure respective, la LED rouge indique seulement la fréquence dominante.", "Uso básico: los LED verdes muestran el rango de frecuencias preajustado en el rango de medición respectivo, el LED rojo muestra solo la frecuencia dominante.", "it",
    /* wprofidpadjfagswd                      */ "Professionelle Nutzung: Der prozentuale Anteil jeder Frequenz am Gesamtsignal wird durch Ampel-LEDs angezeigt. ", "Professional use: The percental part of each frequency on the total signal is indicated by traffic light LEDs. ", "Utilisation professionnelle: la part en pourcentage de chaque fréquence dans le signal total est indiquée par des LED tricolores. ", "Uso profesional: la proporción porcentual de cada frecuencia en la señal total se indica mediante LED de semáforo. ", "it",
    /* wmitholster                            */ "Messung mit Holster - der Einfluss des Holsters wird ausgeglichen", "Measurement with holster - Influence by holster is to be compensated", "Mesure avec étui - l'influence de l'étui est compensée", "Medición con funda - se compensa la influencia de la funda", "it",
    /* wohneholster                           */ "Messung ohne Holster (maximale Genauigkeit)", "Measurement without holster (maximum accuracy)", "Mesure sans étui (précision maximale)", "Medición sin funda (máxima precisión)", "it",
    /* wKompensationHolster                   */ "Holster-Kompensation", "Holster compensation", "Compensation de l'étui", "Compensación de la funda", "it",
    /* wHochpassFreihandmessung               */ "Hochpass - vereinfachte Freihandmessung (vermeidet eine vom Benutzer verursachte unruhige Anzeige)", "Highpass - simplified handheld measurement (to avoid user-induced uncalm display)", "Passe-haut - mesure à main levée simplifiée (évite un affichage instable causé par l'utilisateur)", "Paso alto - medición a mano alzada simplificada (evita una indicación inestable causada por el usuario)", "it",
    /* wLaden80                               */ "Akkuschonend (80% Laufzeit, kürzere Ladezeit)", "Battery saving (80% running time, less loading time)", "Ménagement de la batterie (80% d'autonomie, temps de charge plus court)", "Cuidado de la batería (80% de autonomía, menor tiempo de carga)", "it",
    /* wladen100                              */ "Maximal (längste Laufzeit, überproportional lange Ladezeit)", "Maximum (longest running time, overproportionally long loading time)", "Maximum (autonomie maximale, temps de charge disproportionnellement long)", "Máximo (mayor autonomía, tiempo de carga desproporcionadamente largo)", "it",
    /* wFreihandmessungvereinfachen           */ "Freihandmessung vereinfachen", "Simplify handheld measurement", "Simplifier la mesure à main levée", "Simplificar la medición a mano alzada", "it",
    /* wGeraeteeinstellungen                  */ "Geräteeinstellungen", "Device settings", "Réglages de l'appareil", "Ajustes del aparato", "it",
    /* whp50                                  */ "M > 50 Hz; E > 50 Hz (ruhigste Anzeige, aber ohne Bahnstrom)", "M > 50 Hz; E > 50 Hz (calmest indication, but without rail", "M > 50 Hz; E > 50 Hz (affichage le plus stable, mais sans courant ferroviaire)", "M > 50 Hz; E > 50 Hz (indicación más estable, pero sin corriente ferroviaria)", "it",
    /* whp16                                  */ "M > 16 Hz; E > 16 Hz", "M > 16 Hz; E > 16 Hz", "M > 16 Hz; E > 16 Hz", "M > 16 Hz; E > 16 Hz", "it",
    /* whpm16e50                              */ "M > 16 Hz; E > 50 Hz (ideal z. B. für DE, AT, CH, SE, NO)", "M > 16 Hz; E > 50 Hz (ideal for instance for DE, AT, CH, SE, NO)", "M > 16 Hz; E > 50 Hz (idéal par exemple pour DE, AT, CH, SE, NO)", "M > 16 Hz; E > 50 Hz (ideal por ejemplo para DE, AT, CH, SE, NO)", "it",
    /* whp5                                   */ "M > 5 Hz; E > 5 Hz (für Stativmessungen)", "M > 5 Hz; E > 5 Hz (for tripod measurements)", "M > 5 Hz; E > 5 Hz (pour les mesures sur trépied)", "M > 5 Hz; E > 5 Hz (para mediciones con trípode)", "it",
    /* wvomPCuebernehmen                      */ "Vom PC übernehmen", "Use PC time", "Utiliser l'heure du PC", "Usar la hora del PC", "it",
    /* wmanuelleingeben                       */ "Manuell eingeben", "Enter manually", "Saisir manuellement", "Introducir manualmente", "it",
    /* wakustischessignal                     */ "Akustisches Signal", "Acoustic signal", "Signal acoustique", "Señal acústica", "it",
    /* wlautsprecher                          */ "Lautsprecher", "Loudspeaker", "Haut-parleur", "Altavoz", "it",
    /* wkopfhoerer                            */ "Kopfhörer", "Headphones", "Écouteurs", "Auriculares", "it",
    /* wkeineautomatischeabschaltung          */ "Keine automatische Abschaltung", "No automated power-off", "Pas d'arrêt automatique", "Sin apagado automático", "it",
    /* wabschaltungnach60minuteninaktivitaet  */ "Automatische Abschaltung nach 60 Minuten Inaktivität", "Automatic power-off after 60 minutes of inactivity", "Arrêt automatique après 60 minutes d'inactivité", "Apagado automático tras 60 minutos de inactividad", "it",
    /* wabschaltungnach15minuteninaktivitaet  */ "Automatische Abschaltung nach 15 Minuten Inaktivität", "Automatic power-off after 15 minutes of inactivity", "Arrêt automatique après 15 minutes d'inactivité", "Apagado automático tras 15 minutos de inactividad", "it",
    /* wabschaltungnach5minuteninaktivitaet   */ "Automatische Abschaltung nach 5 Minuten Inaktivität", "Automatic power-off after 5 minutes of inactivity", "Arrêt automatique après 5 minutes d'inactivité", "Apagado automático tras 5 minutos de inactividad", "it",
    /* wVoreinstellungen                      */ "Voreinstellungen", "Presets", "Préréglages", "Preajustes", "it",
    /* wHintergrundweiss                      */ "Hintergrund weiß", "Background white", "Fond blanc", "Fondo blanco", "it",
    /* wAusgangsspannungHF                    */ "Ausgangsspannung HF-Analyser", "DC Out HF analyser voltage", "fr", "es", "it",
    /* wHFUmrechnen                           */ "HF-Einheit wählen", "Select HF unit", "fr", "es", "it",
    /* wdurchroteled                          */ "Mit roten LEDs nur für „Einheit“ und „x1000“", "With red LEDs only for “unit” and “x1000”", "Avec LED rouges seulement pour «unité» et «x1000»", "Con LED rojos solo para “unidad” y “x1000”", "it",
    /* wnurgleicheEinheitenaddieren           */ "Nur Kanäle mit gleicher Einheit können addiert werden", "Only channels with the same unit can be added", "Seuls les canaux de même unité peuvent être additionnés", "Solo se pueden sumar canales con la misma unidad", "it",
    /* whf200m                                */ "HF 200,0 mW/m²", "HF 200.0 mW/m²", "HF 200,0 mW/m²", "HF 200,0 mW/m²", "HF 200,0 mW/m²",
    /* whf2000m                               */ "HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²", "HF 2000 mW/m²",
    /* weinzelnenGraphenKopieren              */ "Einzelnen Graphen kopieren", "Copy single chart", "Copier un seul graphique", "Copiar un solo gráfico", "it",
    /* wWertetabelleerstellen                 */ "Wertetabelle erstellen", "Create value table", "Créer un tableau de valeurs", "Crear tabla de valores", "it",
    /* waudiokommentaranfang                  */ "Audiokommentar Anfang", "Audio-Comment beginning", "Commentaire audio début", "Comentario de audio inicio", "it",
    /* waudiokommentarmitte                   */ "Audiokommentar Mitte", "Audio-Comment middle", "Commentaire audio milieu", "Comentario de audio mitad", "it",
    /* waudiokomentarende                     */ "Audiokommentar Ende", "Audio-Comment end", "Commentaire audio fin", "Comentario de audio final", "it",
    /* wspaltentrenner                        */ "Spaltentrenner", "Field Seperator", "Séparateur de champs", "Separador de campos", "it",
    /* wverzoegerung                          */ "Verzögerung", "Delay", "Délai", "Retardo", "it",
    /* wkomma_echt                            */ "Komma", "Comma", "Virgule", "Coma", "it",
    /* wstrichpunkt                           */ "Strichpunkt", "Semi-Collon", "Point-virgule", "Punto y coma", "it",
    /* wtab                                   */ "Tabulator", "Tabulator", "Tabulation", "Tabulador", "it",
    /* wVoreinstellung_auswaehlen             */ "Voreinstellung auswählen", "Select presettings", "Choisir un préréglage", "Seleccionar preajuste", "it",
    /* wAuswahlloeschen                       */ "Auswahl löschen", "Delete Selection", "Effacer la sélection", "Borrar selección", "it",
    /* walsconfigvokspeichern                 */ "als config.vok speichern und schließen", "save directly as config.vok and close", "enregistrer comme config.vok et fermer", "memorizar en config.vok y cerrar", "it",
    /* walsvoreinstellunginvoksoftinispeichern */ "Als Voreinstellung für DOZevuz speichern", "Save as default for DOZevuz", "Enregistrer comme préréglage pour DOZevuz", "Guardar como preajuste para DOZevuz", "it",
    /* wWerkseinstellung                      */ "Werkseinstellung", "Factory Setting", "Réglage d'usine", "Ajuste de fábrica", "it",
    /* wKuerzer                               */ "Kürzer", "Shorter", "Plus court", "Más corto", "it",
    /* wMittel                                */ "Mittel", "Medium", "Moyen", "Medio", "it",
    /* wLaenger                               */ "Länger", "Longer", "Plus long", "Más largo", "it",
    /* w9punktmessungverzoegerung             */ "9-Punkt-Messung: Verzögerung vor der Messwertaufnahme", "9-Point-Measurement: time delay before measurement value recording", "Mesure en 9 points: délai avant l'enregistrement de la valeur mesurée", "Medición de 9 puntos: retardo antes del registro del valor medido", "it",
    /* wleeren                                */ "leeren", "empty", "vider", "vaciar", "it",
    /* wKMLerzeugen                           */ "KML erzeugen", "create KML", "fr", "es", "it",
    /* wmitdaten                              */ "mit Daten", "with data", "avec données", "con datos", "it",
    /* wohnedaten                             */ "ohne Daten", "without data", "sans données", "sin datos", "it",
    /* wNachLinks                             */ "nach links", "go to the left", "vers la gauche", "hacia la izquierda", "it",
    /* wNachRechts                            */ "nach rechts", "go to the right", "vers la droite", "hacia la derecha", "it",
    /* wZeitbereichSetzen                     */ "Zeitbereich setzen", "set timespan", "définir la plage de temps", "definir intervalo de tiempo", "it",
    /* wFarbeTemporaerAendern                 */ "Farbe vorübergehend ändern", "change colour temporarily", "changer la couleur temporairement", "cambiar el color temporalmente", "it",
    /* wKanaeleSummieren                      */ "Kanäle summieren", "sum channels", "additionner les canaux", "sumar canales", "it",
    /* wSpitzenmittelwert                     */ "Mittelwert der Spitzen", "average of peaks", "moyenne des crêtes", "promedio de picos", "it",
    /* wMomentanwert                          */ "Momentanwert", "current value", "valeur instantanée", "valor instantáneo", "it",
    /* wDauer                                 */ "Dauer", "duration", "durée", "duración", "it",
    /* wMehrpunktauswertung                   */ "Mehrpunktauswertung", "multi point", "multipoint", "multipunto", "it",
    /* wDezimaltrennzeichen                   */ "Dezimaltrennzeichen", "decimal deparator", "séparateur décimal", "separador decimal", "it",
    /* wBezeichnung                           */ "Bezeichnung", "Name", "Nom", "Nombre", "it",
    /* wBezeichnungeingeben                   */ "Bezeichnung der neuen Voreinstellung eingeben", "Enter Name of new default setting", "Saisir le nom du nouveau préréglage", "Introduzca el nombre del nuevo preajuste", "it",
    /* wkeinlog                               */ "ist keine Logdatei: die erste Zeile ist kein Logkopf", "is not a log: its first line is not a log header", "n'est pas un journal : sa première ligne n'est pas un en-tête de journal", "no es un registro: su primera línea no es una cabecera de registro", "it",
    /* wRueckgaengig                          */ "Rückgängig", "Undo", "Annuler", "Deshacer", "it",
    /* wWiederherstellen                      */ "Wiederherstellen", "Redo", "Rétablir", "Rehacer", "it",
    /* wHoechstensKanaele                     */ "Ein Log kann höchstens 128 Kanäle enthalten. Bitte zuerst einen Kanal löschen.", "A log can hold at most 128 channels. Please delete a channel first.", "Un journal peut contenir au plus 128 canaux. Veuillez d'abord supprimer un canal.", "Un registro puede contener como máximo 128 canales. Primero borre un canal.", "it",
    /* wGraphExportieren                      */ "Grafik exportieren…", "Export graph…", "Exporter le graphique…", "Exportar gráfico…", "it",
    /* wDrucken                               */ "Drucken…", "Print…", "Imprimer…", "Imprimir…", "it",
    /* wBildgroesse                           */ "Bildgröße", "Picture size", "Taille de l'image", "Tamaño de la imagen", "it",
    /* wBreite                                */ "Breite", "Width", "Largeur", "Ancho", "it",
    /* wHoehe                                 */ "Höhe", "Height", "Hauteur", "Alto", "it",
    /* wBildformate                           */ "Bitte als .png, .svg oder .pdf speichern.", "Please save as .png, .svg or .pdf.", "Veuillez enregistrer en .png, .svg ou .pdf.", "Guarde como .png, .svg o .pdf.", "it",
    /* wAlleDateien                           */ "Alle Dateien", "All files", "Tous les fichiers", "Todos los archivos", "it",
    /* wZuletztGeoeffnet                      */ "Zuletzt geöffnet", "Open recent", "Ouvrir un fichier récent", "Abrir reciente", "it",
    /* wListeLeeren                           */ "Liste leeren", "Clear list", "Effacer la liste", "Borrar la lista", "it",
    /* wWerteAnpassen                         */ "An Werte anpassen", "Fit values", "Ajuster aux valeurs", "Ajustar a los valores", "it",
    /* wlsLeerzeile                           */ "eine Leerzeile", "a blank line", "une ligne vide", "una línea en blanco", "it",
    /* wlsEinZeichen                          */ "eine Zeile aus nur einem Zeichen", "a line of one character", "une ligne d'un seul caractère", "una línea de un solo carácter", "it",
    /* wlsRaute                               */ "eine mit # beginnende Zeile, die keine Schlusszeile ist", "a line beginning with # that is no trailer line", "une ligne commençant par # qui n'est pas une ligne de fin", "una línea que empieza por # y no es una línea final", "it",
    /* wlsKeineZiffer                         */ "eine Zeile, die nicht mit einer Ziffer beginnt", "a line that does not begin with a digit", "une ligne qui ne commence pas par un chiffre", "una línea que no empieza por un dígito", "it",
    /* wlsKeinKomma                           */ "eine Datenzeile ohne Komma", "a data row without a comma", "une ligne de données sans virgule", "una fila de datos sin coma", "it",
    /* wlsZuWenigFelder                       */ "eine Datenzeile mit zu wenigen Feldern", "a row with too few fields", "une ligne avec trop peu de champs", "una fila con muy pocos campos", "it",
    /* wlsZeitfenster                         */ "eine Zeit außerhalb des Zeitfensters der ersten Zeile", "a time outside the window of the first row", "une heure hors de la fenêtre de la première ligne", "una hora fuera de la ventana de la primera fila", "it",
    /* wlsZuLang                              */ "eine Zeile, länger als 64 MiB", "a line longer than 64 MiB", "une ligne de plus de 64 Mio", "una línea de más de 64 MiB", "it",
    /* wTeilweiseGelesenMeldung               */ "„%0“ nur bis Zeile %1 gelesen: %2; die %3 Zeilen danach werden nicht angezeigt.", "\"%0\" read up to line %1: %2; the %3 lines after it are not shown.", "« %0 » lu jusqu'à la ligne %1 : %2 ; les %3 lignes suivantes ne sont pas affichées.", "«%0» leído hasta la línea %1: %2; las %3 líneas siguientes no se muestran.", "it",
    /* wTeilweiseGelesen                      */ "teilweise gelesen", "partly read", "lu en partie", "leído en parte", "it",
    /* wTeilgelesenUeberschreiben             */ "Dieses Log wurde nur bis Zeile %1 von „%0“ gelesen. Speichern über die Datei löscht die %3 Zeilen danach. Lieber unter einem anderen Namen speichern?", "This log was read only up to line %1 of \"%0\". Saving over that file deletes the %3 lines after it. Save it under another name instead?", "Ce journal n'a été lu que jusqu'à la ligne %1 de « %0 ». L'enregistrer sur ce fichier supprime les %3 lignes suivantes. L'enregistrer plutôt sous un autre nom ?", "Este registro solo se leyó hasta la línea %1 de «%0». Guardarlo sobre ese archivo borra las %3 líneas siguientes. ¿Guardarlo mejor con otro nombre?", "it",
    /* wRueckgaengigBefehl                    */ "Rückgängig: %0", "Undo %0", "Annuler : %0", "Deshacer %0", "it",
    /* wWiederherstellenBefehl                */ "Wiederherstellen: %0", "Redo %0", "Rétablir : %0", "Rehacer %0", "it",
    /* wKommentarLoeschen                     */ "Kommentar löschen", "Delete comment", "Effacer le commentaire", "Borrar comentario", "it",
    /* wSchwelleVerschieben                   */ "Schwelle verschieben", "Move threshold", "Déplacer le seuil", "Mover umbral", "it",
    /* wKanaeleSummierenBefehl                */ "Kanäle summieren", "Sum channels", "Additionner les canaux", "Sumar canales", "it",
    /* wTeslaGaussBefehl                      */ "nT/mG umrechnen", "Convert nT/mG", "Convertir nT/mG", "Convertir nT/mG", "it",
    /* wHFKanalBefehl                         */ "HF-Kanal berechnen", "Compute HF channel", "Calculer le canal HF", "Calcular canal HF", "it",
    /* wMVmKanalBefehl                        */ "In mV/m umrechnen", "Convert to mV/m", "Convertir en mV/m", "Convertir a mV/m", "it",
    /* wUhrKorrigieren                        */ "Uhrzeit korrigieren", "Correct clock", "Corriger l'horloge", "Corregir reloj", "it",
    /* wExportieren                           */ "Exportieren", "Export", "Exporter", "Exportar", "it",
    /* wTabelleExportieren                    */ "Tabelle (.xlsx)…", "Spreadsheet (.xlsx)…", "Classeur (.xlsx)…", "Hoja de cálculo (.xlsx)…", "it",
    /* wTabelleUmfang                         */ "Was exportieren?", "What to export", "Que faut-il exporter ?", "Qué exportar", "it",
    /* wSichtbarerBereich                     */ "Sichtbarer Bereich und angezeigte Kanäle", "Visible range and shown channels", "Plage visible et canaux affichés", "Intervalo visible y canales mostrados", "it",
    /* wGanzesLog                             */ "Ganzes Log, alle Kanäle", "Whole log, all channels", "Journal entier, tous les canaux", "Registro completo, todos los canales", "it",
    /* wLeereDatei                            */ "ist leer", "is empty", "est vide", "está vacío", "it",
    /* wUngueltigesDatum                      */ "das Datum \"%0\" ist kein gültiges Datum", "the date \"%0\" is not a valid date", "la date \"%0\" n'est pas une date valide", "la fecha \"%0\" no es una fecha válida", "it",
    /* wUngueltigeZeit                        */ "die Uhrzeit \"%0\" ist keine gültige Uhrzeit", "the time \"%0\" is not a valid time", "l'heure \"%0\" n'est pas une heure valide", "la hora \"%0\" no es una hora válida", "it",
    /* wAudioNichtGefunden                    */ "Datei nicht gefunden: %0", "file not found: %0", "fichier introuvable : %0", "archivo no encontrado: %0", "it",
    /* wAudioDateienFehlen                    */ "Diese Audiodateien der Kommentare wurden neben dem Log nicht gefunden:", "These audio files of the comments were not found beside the log:", "Ces fichiers audio des commentaires sont introuvables à côté du journal :", "Estos archivos de audio de los comentarios no se encontraron junto al registro:", "it",
    /* wGemischteEinheiten                    */ "gemischte Einheiten", "mixed units", "unités mixtes", "unidades mixtas", "it",
    /* wBerichtMenue                          */ "Bericht…", "Report…", "Rapport…", "Informe…", "it",
    /* wBerichtDialog                         */ "Messbericht", "Survey report", "Rapport de mesure", "Informe de medición", "it",
    /* wBerichtTitel                          */ "Titel", "Title", "Titre", "Título", "it",
    /* wBerichtOrt                            */ "Auftraggeber und Ort (eine Angabe je Zeile)", "Client and site (one line each)", "Client et lieu (une indication par ligne)", "Cliente y lugar (un dato por línea)", "it",
    /* wBerichtPapier                         */ "Papier", "Paper", "Papier", "Papel", "it",
    /* wBerichtHochformat                     */ "Hochformat", "Portrait", "Portrait", "Vertical", "it",
    /* wBerichtQuerformat                     */ "Querformat", "Landscape", "Paysage", "Horizontal", "it",
    /* wBerichtAbschnitte                     */ "Abschnitte", "Sections", "Sections", "Secciones", "it",
    /* wBerichtAlsPdf                         */ "Als PDF speichern…", "Save as PDF…", "Enregistrer en PDF…", "Guardar como PDF…", "it",
    /* wBerichtDeckblatt                      */ "Deckblatt", "Cover", "Page de titre", "Portada", "it",
    /* wBerichtUebersicht                     */ "Übersichtsgrafik", "Overview graph", "Graphique d'ensemble", "Gráfico general", "it",
    /* wBerichtStatistik                      */ "Statistik", "Statistics", "Statistiques", "Estadísticas", "it",
    /* wBerichtBaender                        */ "Grenzwertbereiche", "Limit bands", "Plages de valeurs limites", "Franjas de valores límite", "it",
    /* wBerichtProfil                         */ "Zeitverlauf", "Time profile", "Profil temporel", "Perfil temporal", "it",
    /* wBerichtKommentare                     */ "Kommentare", "Comments", "Commentaires", "Comentarios", "it",
    /* wBerichtRoute                          */ "Route", "Route", "Itinéraire", "Ruta", "it",
    /* wBerichtZeitraum                       */ "Messzeitraum", "Measured period", "Période de mesure", "Periodo de medición", "it",
    /* wBerichtDauer                          */ "Dauer", "Duration", "Durée", "Duración", "it",
    /* wBerichtIntervall                      */ "Abtastintervall", "Sample interval", "Intervalle d'échantillonnage", "Intervalo de muestreo", "it",
    /* wBerichtZeilen                         */ "Zeilen", "Rows", "Lignes", "Filas", "it",
    /* wBerichtFehlerzeilen                   */ "Fehlerzeilen", "Error rows", "Lignes d'erreur", "Filas de error", "it",
    /* wBerichtWertmodus                      */ "Wertart", "Value mode", "Type de valeur", "Tipo de valor", "it",
    /* wBerichtProgramm                       */ "Programm", "Program", "Programme", "Programa", "it",
    /* wBerichtErstellt                       */ "Bericht erstellt am", "Report made on", "Rapport établi le", "Informe elaborado el", "it",
    /* wBerichtSeite                          */ "Seite %0 von %1", "Page %0 of %1", "Page %0 sur %1", "Página %0 de %1", "it",
    /* wBerichtAnzahl                         */ "Anzahl", "Count", "Nombre", "Cantidad", "it",
    /* wBerichtGrenzwerte                     */ "Grenzwerte: %0", "Limits: %0", "Valeurs limites : %0", "Valores límite: %0", "it",
    /* wBerichtKeineGrenzwerte                */ "Für die Einheit %0 gibt es keine Grenzwerte.", "The unit %0 has no limit values.", "L'unité %0 n'a pas de valeurs limites.", "La unidad %0 no tiene valores límite.", "it",
    /* wBerichtUnter                          */ "unter %0", "below %0", "inférieur à %0", "por debajo de %0", "it",
    /* wBerichtBereichVonBis                  */ "%0 bis unter %1", "%0 to below %1", "de %0 à moins de %1", "de %0 a menos de %1", "it",
    /* wBerichtAb                             */ "ab %0", "%0 and above", "à partir de %0", "desde %0", "it",
    /* wBerichtAnteil                         */ "Anteil", "Share", "Part", "Proporción", "it",
    /* wBerichtLaengste                       */ "Längste Strecke ab Grenzwert 1: %0, von %1 bis %2", "Longest stretch at or above limit 1: %0, from %1 to %2", "Plus longue période à partir de la valeur limite 1 : %0, du %1 au %2", "Tramo más largo desde el valor límite 1: %0, de %1 a %2", "it",
    /* wBerichtKeineStrecke                   */ "Kein Messwert erreicht Grenzwert 1.", "No sample reaches limit 1.", "Aucune mesure n'atteint la valeur limite 1.", "Ninguna medición alcanza el valor límite 1.", "it",
    /* wBerichtProStunde                      */ "je Stunde", "per hour", "par heure", "por hora", "it",
    /* wBerichtProTag                         */ "je Tag", "per day", "par jour", "por día", "it",
    /* wBerichtProfilZuKurz                   */ "Der Bereich ist nicht länger als 2 Stunden: kein Zeitverlauf.", "The range is not longer than 2 hours: no time profile.", "La plage ne dépasse pas 2 heures : pas de profil temporel.", "El intervalo no supera las 2 horas: sin perfil temporal.", "it",
    /* wBerichtKeineKommentare                */ "Keine Kommentare im Bereich.", "No comments in the range.", "Aucun commentaire dans la plage.", "Ningún comentario en el intervalo.", "it",
    /* wBerichtNr                             */ "Nr.", "No.", "N°", "N.º", "it",
    /* wBerichtAudio                          */ "Audiokommentare", "Audio comments", "Commentaires audio", "Comentarios de audio", "it",
    /* wBerichtDateiname                      */ "Dateiname", "File name", "Nom du fichier", "Nombre del archivo", "it",
    /* wBerichtDetail                         */ "Ausschnitt um Kommentar %0: %1", "Detail around comment %0: %1", "Détail autour du commentaire %0 : %1", "Detalle alrededor del comentario %0: %1", "it",
    /* wBerichtDetailMinuten                  */ "Ausschnitt je Kommentar (Minuten vor und nach, 0 = keiner)", "Detail graph per comment (minutes either side, 0 = none)", "Graphique de détail par commentaire (minutes avant et après, 0 = aucun)", "Gráfico de detalle por comentario (minutos antes y después, 0 = ninguno)", "it",
    /* wBerichtVerschiebung                   */ "Zeitverschiebung Messgerät − GPS: %0 s; die Spur deckt %1 % der Messzeit ab.", "Time shift meter − GPS: %0 s; the track covers %1 % of the measured period.", "Décalage horaire appareil − GPS : %0 s ; la trace couvre %1 % de la période de mesure.", "Desfase horario medidor − GPS: %0 s; la traza cubre el %1 % del periodo de medición.", "it",
    /* wBerichtLeererBereich                  */ "Der Bereich enthält weniger als zwei Zeilen.", "The range holds fewer than two rows.", "La plage contient moins de deux lignes.", "El intervalo contiene menos de dos filas.", "it",
    /* wBerichtKeineWerte                     */ "Kein gewählter Kanal hat im Bereich einen gültigen Messwert.", "No chosen channel has a valid sample in the range.", "Aucun canal choisi n'a de mesure valide dans la plage.", "Ningún canal elegido tiene una medición válida en el intervalo.", "it",
    /* wBerichtKeinKanal                      */ "Es ist kein Kanal angezeigt.", "No channel is shown.", "Aucun canal n'est affiché.", "No se muestra ningún canal.", "it",
    /* wBerichtGpx                            */ "GPX-Spur für die Route", "GPX track for the route", "Trace GPX pour l'itinéraire", "Traza GPX para la ruta", "it",
    /* wBerichtGpxVerschiebung                */ "Zeitverschiebung Messgerät − GPS", "Time shift meter − GPS", "Décalage horaire appareil − GPS", "Desfase horario medidor − GPS", "it",
    /* wBerichtGpxVorschlag                   */ "wie beim KML-Export vorschlagen", "proposed as for the KML export", "proposé comme pour l'export KML", "propuesto como en la exportación KML", "it",
    /* wVergleichenMit                        */ "Vergleichen mit…", "Compare with…", "Comparer avec…", "Comparar con…", "it",
    /* wVergleichsAusrichtungMenue            */ "Ausrichtung des Vergleichs…", "Comparison alignment…", "Alignement de la comparaison…", "Alineación de la comparación…", "it",
    /* wVergleichEntfernen                    */ "Vergleich entfernen", "Remove comparison", "Retirer la comparaison", "Quitar la comparación", "it",
    /* wVergleich                             */ "Vergleich", "Comparison", "Comparaison", "Comparación", "it",
    /* wAusrichtung                           */ "Ausrichtung", "Alignment", "Alignement", "Alineación", "it",
    /* wAusrichtungUhr                        */ "Uhrzeit (gleichzeitige Aufzeichnungen)", "Clock (simultaneous recordings)", "Horloge (enregistrements simultanés)", "Reloj (grabaciones simultáneas)", "it",
    /* wAusrichtungStart                      */ "Beginn auf Beginn (vorher/nachher)", "Start on start (before/after)", "Début sur début (avant/après)", "Inicio sobre inicio (antes/después)", "it",
    /* wAusrichtungTageszeit                  */ "Tageszeit (zwei Nächte)", "Time of day (two nights)", "Heure du jour (deux nuits)", "Hora del día (dos noches)", "it",
    /* wVergleichKeinKanal                    */ "Kein Kanal dieses Logs passt nach Name und Einheit zu einem Kanal des offenen Logs.", "No channel of this log matches a channel of the open log by name and unit.", "Aucun canal de ce journal ne correspond par son nom et son unité à un canal du journal ouvert.", "Ningún canal de este registro coincide en nombre y unidad con un canal del registro abierto.", "it",
    /* wVergleichKeineUeberlappung            */ "Die beiden Logs haben bei dieser Ausrichtung keine gemeinsame Zeit.", "The two logs share no time under this alignment.", "Les deux journaux n’ont aucune période commune avec cet alignement.", "Los dos registros no comparten ningún intervalo de tiempo con esta alineación.", "it",
    /* wVerhaeltnisMittel                     */ "Verhältnis der Mittelwerte", "Ratio of means", "Rapport des moyennes", "Razón de las medias", "it",
    /* wBerichtVorherNachher                  */ "Vorher/nachher", "Before/after", "Avant/après", "Antes/después", "it",
    /* wBerichtDiesesLog                      */ "Dieses Log", "This log", "Ce journal", "Este registro", "it",
    /* wBerichtVerglichenesLog                */ "Verglichenes Log", "Compared log", "Journal comparé", "Registro comparado", "it",
    /* wBerichtLogImVergleich                 */ "%0, %1 – %2, %3 Zeilen", "%0, %1 – %2, %3 rows", "%0, du %1 au %2, %3 lignes", "%0, del %1 al %2, %3 filas", "it",
    /* wBerichtVergleichUeber                 */ "Kennwerte über die Zeit, die beide Logs abdecken; die Zeiten des verglichenen Logs liegen auf denen dieses Logs.", "Figures over the time both logs cover; the compared log's times are laid on this log's.", "Valeurs sur la période couverte par les deux journaux ; les heures du journal comparé sont placées sur celles de ce journal.", "Valores sobre el periodo que cubren ambos registros; las horas del registro comparado se sitúan sobre las de este registro.", "it",
    /* wBerichtGestrichelt                    */ "Gestrichelt: das verglichene Log (%0).", "Dashed: the compared log (%0).", "En tirets : le journal comparé (%0).", "Con trazos: el registro comparado (%0).", "it",
    /* wBerichtOhnePartner                    */ "Ohne Partner gleichen Namens und gleicher Einheit im verglichenen Log: %0", "Without a partner of the same name and unit in the compared log: %0", "Sans équivalent de même nom et de même unité dans le journal comparé : %0", "Sin equivalente del mismo nombre y la misma unidad en el registro comparado: %0", "it",
    /* wBerichtVerglichenOhnePartner          */ "Kanäle des verglichenen Logs ohne Partner: %0", "Channels of the compared log without a partner: %0", "Canaux du journal comparé sans équivalent : %0", "Canales del registro comparado sin equivalente: %0", "it",
    /* wBerichtVergleichKeinPartner           */ "Kein Kanal des Berichts hat im verglichenen Log einen Partner gleichen Namens und gleicher Einheit.", "No channel of the report has a partner of the same name and unit in the compared log.", "Aucun canal du rapport n'a d'équivalent de même nom et de même unité dans le journal comparé.", "Ningún canal del informe tiene un equivalente del mismo nombre y la misma unidad en el registro comparado.", "it",
    /* wBerichtVergleichKeineUeberlappung     */ "Das verglichene Log hat keine gemeinsame Zeit mit dem Bereich des Berichts.", "The compared log shares no time with the report's range.", "Le journal comparé n'a aucune période commune avec la plage du rapport.", "El registro comparado no comparte ningún intervalo de tiempo con el del informe.", "it",
    /* wZeileNr                               */ "Zeile %0", "line %0", "ligne %0", "línea %0", "it",
    /* wSonntag                               */ "Sonntag", "Sunday", "dimanche", "domingo", "it",
    /* wMontag                                */ "Montag", "Monday", "lundi", "lunes", "it",
    /* wDienstag                              */ "Dienstag", "Tuesday", "mardi", "martes", "it",
    /* wMittwoch                              */ "Mittwoch", "Wednesday", "mercredi", "miércoles", "it",
    /* wDonnerstag                            */ "Donnerstag", "Thursday", "jeudi", "jueves", "it",
    /* wFreitag                               */ "Freitag", "Friday", "vendredi", "viernes", "it",
    /* wSamstag                               */ "Samstag", "Saturday", "samedi", "sábado", "it",
};

namespace {

// A cell counts as untranslated exactly when its whole text equals one of the three markers. The
// string_view comparison is on the full cell, so a translation that merely contains those letters,
// such as "Editar" or "Fichier", is returned as it is. A real translation consisting of exactly
// one of these two-letter words, however, would be taken for a marker and replaced by English.
bool IsMarker(std::string_view cell)
{
    // Any of the three markers counts in any column, not only the marker named after its own
    // column. Examples are the "fr" and "es" cells of wAPO or the "es" cell of wHochfrequenz: each
    // gives the row's English text for that language, just as "it" does in the last column.
    return cell == "it" || cell == "fr" || cell == "es";
}

// Strips leading and trailing bytes at or below the space character, which covers blanks, tabs,
// CR, LF and every other ASCII control byte; blanks inside the text stay. The cast to unsigned
// char keeps UTF-8 bytes, which are 0x80 and above, from reading as negative chars, so they are
// never trimmed. An empty string, or one made only of such low bytes, comes back empty.
std::string TrimBlanks(const std::string &s)
{
    // b and e bound the part to keep as the half-open range [b, e), starting with the whole
    // string. The two loops move them towards each other.
    std::size_t b = 0, e = s.size();
    // The front loop checks b < e before looking at a byte, so it stops at the end of an all-blank
    // string instead of reading past it.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    // The back loop stops at b, so the two indices meet but never cross. Worked example: for "
    // de_DE " (8 bytes) b stops at 2 and e falls from 8 to 7, keeping the five bytes "de_DE". For
    // "   " both end at 3 and nothing is kept.
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    // Because b <= e <= size always holds here, the start and count handed to substr stay inside
    // the string and cannot throw.
    return s.substr(b, e - b);
}

// Only the start of the language file matters: a line longer than this is
// cut, so a huge or foreign file costs no more than one small read.
constexpr std::size_t FirstLineLimit = 4096;

// The first line of the language file (LF or CR LF), or false when the file
// is missing or cannot be read as text: not a regular file, no permission,
// a read error, or control bytes (a binary file).
bool ReadFirstLine(const std::string &path, std::string &line)
{
    // stat follows symbolic links, so a link to a regular file is accepted. A directory, device,
    // FIFO or socket is refused before any open is tried. A missing path or one without search
    // permission makes stat fail, and the answer is false in the same way, with no distinction
    // made between these causes.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // fd is set inside the retry loop below and tested after it.
    int fd;
    // open is retried as long as a signal interrupts it (EINTR). Any other failure, such as
    // missing read permission, ends the attempt at once.
    do {
        // O_CLOEXEC keeps the descriptor from passing into a program started with exec. O_NONBLOCK
        // keeps open from waiting if the path is no longer a regular file by the time it is
        // opened, for example a FIFO with no writer. On a regular file O_NONBLOCK does not change
        // how read behaves.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    // When open fails nothing has been opened, so returning here needs no close.
    if (fd < 0)
        return false;
    // The whole read fits in this fixed stack buffer of FirstLineLimit bytes, so even a huge file
    // leads to no allocation. Only an accepted line is later copied into the caller's string.
    char buf[FirstLineLimit];
    // got counts the bytes read into buf so far. It is also the offset where the next read writes.
    std::size_t got = 0;
    // ok is cleared only by a real read error. It lets the loop break out early and still reach
    // the single close below before the result is decided.
    bool ok = true;
    // Reads until the buffer is full, the file ends, or a chunk brings a LF. A regular file
    // usually answers in one read, but short reads are handled by looping. Each read asks only for
    // the room still left, so got can never exceed sizeof buf.
    while (got < sizeof buf) {
        // read returns at most the count it was asked for. A positive r therefore fits in the free
        // part of buf, and it is converted to size_t only after the negative case has been
        // handled.
        const ssize_t r = ::read(fd, buf + got, sizeof buf - got);
        // A negative result is an error, except when a signal interrupted the call.
        if (r < 0) {
            // After EINTR got is unchanged, so the retry asks for the same range of buf again.
            if (errno == EINTR)
                continue;
            // Any other error makes the whole file unreadable, even when bytes were already read.
            // A partial line is never used, and the caller falls back as for a missing file.
            ok = false;
            break;
        }
        // Zero bytes means end of file. A file without any LF ends the loop here, and what was
        // read becomes its only line; an empty file ends here with got still 0.
        if (r == 0)
            break;
        // Only the bytes just read are searched. Earlier chunks already held no LF, so searching
        // all of buf again would find nothing new. The view is built before got moves on, because
        // it must start at the old offset.
        const std::string_view chunk(buf + got, static_cast<std::size_t>(r));
        // got grows by the whole chunk, including any bytes that follow the LF. The cut to the
        // first line happens after the loop.
        got += static_cast<std::size_t>(r);
        // A LF ends the reading even if room is left in buf, so a long file costs only the chunks
        // up to its first line end.
        if (chunk.find('\n') != std::string_view::npos)
            break;
    }
    ::close(fd);
    // close has already run on both paths, so the descriptor is released whether the read failed
    // or succeeded. Its own result is not checked and does not affect the answer.
    if (!ok)
        return false;
    // text starts as everything read, which may include bytes past the first LF that arrived in
    // the same chunk. Those bytes are cut off next and are never checked or used.
    std::string_view text(buf, got);
    // find returns the first LF, so only the first line survives even if buf holds several lines.
    const auto lf = text.find('\n');
    // Without a LF inside the limit, text stays the first 4096 bytes. An overlong line is
    // therefore cut rather than refused.
    if (lf != std::string_view::npos)
        text = text.substr(0, lf);
    // One CR at the end is dropped, so a CR LF file gives the same line as an LF file. This
    // applies to a CR right before the LF, or at the very end of a cut or LF-less text. Only a
    // single CR goes: "de\r\r\n" keeps "de\r", and that remaining CR then fails the control byte
    // test below.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    // Every byte left in the line is checked. Only the line itself is checked, because bytes after
    // the LF were already dropped.
    for (const char c : text) {
        // Each byte is taken as unsigned so the tests below read UTF-8 bytes as 0x80 and above
        // instead of as negative values.
        const auto u = static_cast<unsigned char>(c);
        // Any byte below 0x20 other than a tab, or DEL (0x7F), marks the file as binary and gives
        // false. For example, a UTF-16 file has zero bytes between its ASCII letters, so it falls
        // back like a missing file instead of being searched for codes. Bytes 0x80 and above pass,
        // so UTF-8 text is accepted.
        if ((u < 0x20 && c != '\t') || u == 0x7F)
            return false;
    }
    // line is written only on success; on every false return it keeps whatever the caller had in
    // it. An empty file or an empty first line still returns true with an empty line.
    // ChooseLanguage then finds no code in it and answers English, not the system language.
    line.assign(text);
    // On true, line holds at most FirstLineLimit bytes, no LF, no trailing CR and no control byte
    // other than a tab.
    return true;
}

} // namespace

// Looks up one cell: the row of w and the column of Language, with English standing in for
// markers. Each call builds a new std::string, so the caller owns its copy, and a later change of
// Language does not alter texts already fetched.
std::string TR(TWord w)
{
    // Both indices are checked because the table is a plain array with no bounds check of its own.
    // A key at or past WordCount, or a Language at or past LanguageCount, would otherwise read
    // another row's cell or past the end. If the enum types can hold negative values, the casts to
    // size_t turn them into huge ones that the same test rejects. The failure is thrown as
    // rtl::ERangeError rather than answered with some text.
    if (static_cast<std::size_t>(w) >= WordCount || static_cast<std::size_t>(Language) >= LanguageCount)
        throw rtl::ERangeError();
    // row is the index of the row's first cell. With the five columns named above the table, key 3
    // starts at cell 3 * 5 = 15, and its cells run from 15 to 19.
    const std::size_t row = static_cast<std::size_t>(w) * LanguageCount;
    // The cell is found at row + Language, using the enum value of the language directly as the
    // column offset. The language enumerators must therefore count from 0 in the same order as the
    // table's columns. Continuing the example, a Language of value 1 reads cell 16.
    const std::string_view cell = WORDS[row + Language];
    // A marker cell is replaced by the English cell of the same row. Any other cell, including one
    // whose text equals the English one, is returned as it stands. Each view points at a string
    // literal, which lives for the whole program. Example: for wAbbrechen the last column gives
    // its own "Annulla", while for wOK that column holds "it" and gives "OK" from the English
    // column.
    return std::string(IsMarker(cell) ? WORDS[row + l_en] : cell);
}

// Path of the per-user language file that SetLanguage reads.
std::string SprachDatei()
{
    // The file name and the false flag are handed to UserConfigFile as they are. Nothing here
    // checks that the path exists or is readable; a missing file simply makes ReadFirstLine answer
    // false.
    return UserConfigFile("sprache.txt", false);
}

// Picks the language from a single text. That text is the file's first line when fileFirstLine is
// given, else the two system strings joined by a blank and trimmed, and an SL option on the
// command line replaces either. The only answers are l_en, l_de, l_fr and l_es, never l_anderes,
// with English whenever nothing matches. It touches no file and no global, so a choice can be
// checked by calling it with made-up inputs.
TLanguage ChooseLanguage(const std::string &systemFull, const std::string &systemShort,
                         const std::string *fileFirstLine, const std::vector<std::string> &args)
{
    // A non-null fileFirstLine wins over the system strings even when it is empty or names no
    // language, so a language file that exists but names none yields English. The file line is
    // used as read, without trimming. Trimming the joined system pair only removes the joining
    // blank, or blanks at its ends: "" and "de" give "de".
    std::string s = fileFirstLine ? *fileFirstLine : TrimBlanks(systemFull + " " + systemShort);
    // Only the first argument is looked at. When it is exactly "SL", the second argument becomes
    // the text to search, and both the file line and the system strings are ignored. Examples:
    // {"SL", "fr"} gives French; "SL" with nothing after it searches an empty text and gives
    // English; "SL" anywhere but first has no effect.
    if (!args.empty() && args[0] == "SL")
        s = args.size() > 1 ? args[1] : std::string();
    // Order matters: "en" wins over "de" in a line such as "de en".
    if (s.find("en") != std::string::npos)
        return l_en;
    // Each code is found as a plain, case-sensitive substring anywhere in the text. "de_DE.UTF-8"
    // gives German, but "DE" or "Deutsch" match nothing and give English. Any word that happens to
    // contain the two lower-case letters counts as well, so the order of these tests decides every
    // mixed text.
    if (s.find("de") != std::string::npos)
        return l_de;
    // French is tested before Spanish, so a text holding both codes, such as "fr es", gives
    // French. "fr_FR" alone gives French because it holds neither "en" nor "de".
    if (s.find("fr") != std::string::npos)
        return l_fr;
    // Spanish is reached only when none of "en", "de" and "fr" occurs, so "es_ES" gives Spanish
    // but "es en" gives English.
    if (s.find("es") != std::string::npos)
        return l_es;
    // Every text without any of the four codes, the empty text included, ends here with English.
    // That is the same language TR falls back to for marker cells.
    return l_en;
}

// Chooses the language once from the language file, the system strings and the command line, and
// stores it in Language for every later TR call. Texts fetched with TR before this call stay in
// English, and only texts fetched after it use the chosen language. It can be called again; each
// call reads the file anew and replaces Language.
void SetLanguage(const std::string &systemFull, const std::string &systemShort,
                 const std::vector<std::string> &args)
{
    // line stays empty unless ReadFirstLine succeeds, and it is passed on only in that case.
    std::string line;
    // The path is looked up and the file read on every call. A missing, unreadable or binary file
    // is not an error; it only leaves the choice to the system strings or the SL option.
    const bool haveFile = ReadFirstLine(SprachDatei(), line);
    // The address of the local line is needed only during the call, since ChooseLanguage copies
    // the text before searching it. Passing null when the file was not read is what makes
    // ChooseLanguage use the system strings instead.
    Language = ChooseLanguage(systemFull, systemShort, haveFile ? &line : nullptr, args);
}
