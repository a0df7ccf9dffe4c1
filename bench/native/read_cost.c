/* read_cost FILE: the bare cost of reading FILE whole into fresh memory,
   natively, ms: open, size, a fresh anonymous mapping, read(2) until the
   end, close; the median of 5 after one untimed read that warms the page
   cache. The fresh mapping's first writes are part of that cost, as they
   are of a view of the picture. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static int read_whole(const char* path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 1;
  struct stat st;
  if (fstat(fd, &st) != 0) return 1;
  size_t size = (size_t)st.st_size;
  unsigned char* p = mmap(NULL, size ? size : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return 1;
  size_t at = 0;
  while (at < size) {
    ssize_t n = read(fd, p + at, size - at);
    if (n <= 0) return 1;
    at += (size_t)n;
  }
  close(fd);
  munmap(p, size ? size : 1);
  return 0;
}
int main(int argc, char** argv) {
  if (argc != 2 || read_whole(argv[1])) return 1;
  double ms[5];
  for (int run = 0; run < 5; ++run) {
    double start = now_ms();
    if (read_whole(argv[1])) return 1;
    ms[run] = now_ms() - start;
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (ms[j] < ms[i]) {
        double t = ms[i];
        ms[i] = ms[j];
        ms[j] = t;
      }
  printf("%.2f\n", ms[2]);
  return 0;
}
