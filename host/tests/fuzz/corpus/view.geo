<!DOCTYPE vorel11sgeo>
<vorel11sgeo>
 <zoom m11="1.1" m12="0" m21="0" m22="1.1" dx="0" dy="0"/>
 <position pointX="2705.5" pointY="2776.7" sizeX="640" sizeY="480"/>
</vorel11sgeo>
