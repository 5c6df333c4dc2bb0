-- Sieve of primes up to 1000000 on an array of booleans, six times over.
local n, limit, count = 1000000, 1000, 0
local composite = {}
for round = 1, 6 do
  for i = 0, n do composite[i] = false end
  count = 0
  for i = 2, n do
    if not composite[i] then
      count = count + 1
      if i <= limit then
        for j = i * i, n, i do composite[j] = true end
      end
    end
  end
end
print("result " .. count)
