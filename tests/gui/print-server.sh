# A print server of the test's own, sourced after session.sh: cupsd with its
# folders and socket under $work, one PDF queue "PDF_Pavonel" as its default
# destination, whose jobs the queue's backend writes as
# $print_jobs/job-N.pdf once CUPS's filters have made them (copies, page
# size). The machine's own print server is never reached.
print_jobs=$work/cups/jobs
print_server=

start_print_server() {
  local dir=$work/cups d
  mkdir -p "$dir"/{spool,cache,state,log,bin/backend} "$print_jobs"
  # The filters and the backend run as the server's unprivileged user: they
  # pass through the session's folder to the job files and the queue's.
  chmod 711 "$work" "$dir"
  chmod 777 "$print_jobs"
  for d in filter cgi-bin daemon notifier monitor driver; do
    [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/bin/$d"
  done
  cat >"$dir/bin/backend/pavopdf" <<'EOF'
#!/bin/sh
# The job's file, once filtered, kept in the queue's folder (DEVICE_URI
# pavopdf:FOLDER); without arguments, what a backend says of itself.
[ $# -eq 0 ] && { echo 'file pavopdf "PDF" "PDF file"'; exit 0; }
folder=${DEVICE_URI#pavopdf:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$folder/job-$1.part" &&
  chmod 644 "$folder/job-$1.part" && mv "$folder/job-$1.part" "$folder/job-$1.pdf"
EOF
  chmod 755 "$dir/bin/backend/pavopdf"
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice No
EOF
  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/socket
LogLevel info
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
  setpriv --pdeathsig TERM /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    >"$dir/log/cupsd.log" 2>&1 &
  print_server=$!
  export CUPS_SERVER=$dir/socket
  for _ in $(seq 1 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
  lpstat -r >/dev/null 2>&1 || { cat "$dir/log/"* >&2; fail "the print server did not start"; }
  lpadmin -p PDF_Pavonel -E -v "pavopdf:$print_jobs" -D "Imprimante PDF" \
    -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -o PageSize=A4 2>/dev/null &&
    lpadmin -d PDF_Pavonel || fail "the PDF queue could not be made"
}

stop_print_server() {
  [ -n "$print_server" ] || return 0
  kill "$print_server" 2>/dev/null && wait "$print_server" 2>/dev/null
  print_server=
}

# Waits for the queue's Nth job (1 for the first) and prints its file's name.
wait_print_job() {
  local n=$1 job
  for _ in $(seq 1 150); do
    job=$(ls "$print_jobs"/job-*.pdf 2>/dev/null | sort -V | sed -n "${n}p")
    [ -n "$job" ] && { echo "$job"; return 0; }
    sleep 0.2
  done
  lpstat -W all -o >&2 2>/dev/null
  tail -n 20 "$work/cups/log/error_log" >&2
  fail "the print queue wrote no job $n"
}
