# Sourced by the race tests: loads every core of the machine with busy
# child processes while a race runs, as a classroom PC busy with other work
# would be (one burner a core, at most four). The burners end by themselves after at most 180 s, and
# stop_cpu_load (also called from the EXIT trap of the test) ends them at once.
cpu_load_pids=""

start_cpu_load() {
  n=$(nproc 2>/dev/null || echo 2)
  [ "$n" -gt 4 ] && n=4
  k=0
  while [ $k -lt "$n" ]; do
    timeout 180 sh -c 'while :; do :; done' &
    cpu_load_pids="$cpu_load_pids $!"
    k=$((k + 1))
  done
}

stop_cpu_load() {
  for p in $cpu_load_pids; do kill "$p" 2>/dev/null; done
  for p in $cpu_load_pids; do wait "$p" 2>/dev/null; done
  cpu_load_pids=""
}
