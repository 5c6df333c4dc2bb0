-- Sort of 100000 pseudo-random numbers (a 32-bit linear congruential
-- sequence), ten rounds, with a checksum of each sorted array.
local x, a, check = 12345, {}, 0
for round = 1, 10 do
  for i = 1, 100000 do
    x = (x * 1103515245 + 12345) & 0xFFFFFFFF
    a[i] = x >> 8
  end
  table.sort(a)
  for i = 1, 100000 do check = (check * 31 + a[i]) & 0xFFFFFFFF end
end
print("result " .. a[1] .. " " .. a[50001] .. " " .. a[100000] .. " " .. check)
