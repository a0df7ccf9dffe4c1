/* The cost of a first write to a page, natively, in microseconds: a 256 MB
   anonymous mapping written a byte a page, the median of 5 runs. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
int main(void) {
  const size_t size = (size_t)256 << 20, page = (size_t)sysconf(_SC_PAGESIZE);
  double best[5];
  for (int run = 0; run < 5; ++run) {
    unsigned char* p = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return 1;
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    for (size_t at = 0; at < size; at += page) p[at] = 1;
    clock_gettime(CLOCK_MONOTONIC, &b);
    best[run] = ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / 1e3 / (double)(size / page);
    munmap(p, size);
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (best[j] < best[i]) {
        double t = best[i];
        best[i] = best[j];
        best[j] = t;
      }
  printf("%.2f\n", best[2]);
  return 0;
}
