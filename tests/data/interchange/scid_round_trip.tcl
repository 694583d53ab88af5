# Reads a PGN file into a new Scid database and writes every game back as PGN, with the
# backslashes of tag values escaped again (Scid writes them bare).
set pgnFile [lindex $argv 0]
set base [lindex $argv 1]
set outFile [lindex $argv 2]
set db [sc_base create $base]
set result [sc_base import $db $pgnFile]
set out [open $outFile w]
fconfigure $out -translation binary -encoding binary
puts stderr "imported [lindex $result 0]"
puts stderr "warnings: [lindex $result 1]"
set n [sc_base numGames $db]
for {set i 1} {$i <= $n} {incr i} {
    sc_game load $i
    foreach line [split [sc_game pgn -tags 1 -comments 1 -var 0 -width 100000] "\n"] {
        if {[regexp {^\[(\S+) "(.*)"\]$} $line -> name value]} {
            set line "\[$name \"[string map {\\ \\\\} $value]\"\]"
        }
        puts $out $line
    }
}
close $out
exit 0
